#include "serialization/samples/Samples.h"

#include "platform/codec/Json.h"

namespace Shop {

void Describe(Reflect::TypeBuilder<Rarity>& type) {
  type.Enum("Shop.Rarity").Enumerator("Common", Rarity::Common).Enumerator("Epic", Rarity::Epic);
}

void Describe(Reflect::TypeBuilder<Gem>& type) { type.Record("Shop.Gem").Field("sockets", &Gem::sockets); }

void Describe(Reflect::TypeBuilder<Loadout::Slot>& type) {
  type.Class("Shop.Loadout+Slot").Field("content", &Loadout::Slot::content);
}

void Loadout::Describe(Reflect::TypeBuilder<Loadout>& type) {
  type.Class("Shop.Loadout")
      .Property("speed", &Loadout::speed, &Loadout::SetSpeed)
      .Property("isFast", &Loadout::isFast, nullptr)
      .Field("name", &Loadout::name)
      .Field("health", &Loadout::health)
      .Field("rarity", &Loadout::rarity)
      .Field("bought", &Loadout::bought)
      .Field("price", &Loadout::price)
      .Field("gem", &Loadout::gem)
      .Field("spare", &Loadout::spare)
      .Field("tags", &Loadout::tags)
      .Field("unlocked", &Loadout::unlocked)
      .Field("presets", &Loadout::presets)
      .Field("next", &Loadout::next)
      .Field("slots", &Loadout::slots)
      .Field("offset", &Loadout::offset)
      .Field("cached", &Loadout::cached, Reflect::NonSerialized())
      .Field("speed_", &Loadout::speed_, Reflect::Private());
}

std::vector<const Reflect::Type*> BoundTypes() {
  return {&Reflect::TypeOf<Gem>(), &Reflect::TypeOf<Loadout>(), &Reflect::TypeOf<Loadout::Slot>()};
}

std::shared_ptr<Loadout> FullLoadout() {
  auto loadout = Chain(2);
  loadout->name = "前锋";
  loadout->health = 0;
  loadout->rarity = Rarity::Epic;
  loadout->bought = DateTime::FromCivil({.year = 2021, .month = 3, .day = 4});
  loadout->price = Decimal::FromInteger(1250, 2);
  loadout->gem = {2};
  loadout->spare = {{1}, {0}};
  loadout->tags = {"left", "fast"};
  loadout->unlocked = {{7, true}, {-1, false}};
  loadout->presets = {{"home", {1, 2}}, {"away", {}}};
  loadout->slots = {std::make_shared<Loadout::Slot>(Loadout::Slot{Chain(1)})};
  loadout->offset = {0.1F, 0, 0.1F};  // Equal to zero by `==`.
  loadout->SetSpeed(7.5F);
  loadout->next->SetSpeed(0);
  return loadout;
}

std::shared_ptr<Loadout> Chain(int length) {
  std::shared_ptr<Loadout> first;
  while (length-- > 0) {
    auto link = std::make_shared<Loadout>();
    link->next = std::move(first);
    first = std::move(link);
  }
  return first;
}

std::string Dump(const Boxed& value) {
  return value ? value.GetType()->FullName() + " " + Codec::Json::Write(value) : "null";
}

}  // namespace Shop

void Token::Describe(Reflect::TypeBuilder<Token>& type) { type.Record("Token"); }
