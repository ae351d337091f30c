/*
 * Fills the type registry in one call: the engine's types, the network containers and the match
 * types through their own functions, then the shell and boot types directly.
 */
#include "game/boot/GameTypes.h"

#include "containers/ContainerTypes.h"
#include "game/boot/AppStartup.h"
#include "game/match/MatchTypes.h"
#include "game/shell/update/DownloadedRes.h"
#include "game/shell/utilities/LocalFile.h"
#include "game/shell/utilities/Texte.h"
#include "platform/engine/EngineTypes.h"

void RegisterGameTypes() {
  Host::RegisterEngineTypes();
  Net::Share::RegisterContainerTypes();
  RegisterMatchTypes();
  Reflect::Register<DownloadedRes, DownloadedResHintUI, LocalFile, LocalFile::FileType, Texte>("Shell");
  Reflect::Register<Pimsel::Example::AppStartup>("Boot");
}
