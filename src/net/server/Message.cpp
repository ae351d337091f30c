/*
 * Builds the raw-data form, whose `OtherCmd` a leading command argument overwrites once this
 * constructor has run.
 */
#include "net/server/Message.h"

#include "net/wire/Models.h"

namespace Net::Server {

Message::Message(Bytes buffer, bool kernel, bool serialize)
    : form(Form::Raw), model(Wire::RawModel(Share::NetCmd::OtherCmd, std::move(buffer))) {
  model.kernel = kernel;
  model.serialize = serialize;
}

}  // namespace Net::Server
