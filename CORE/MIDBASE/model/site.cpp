#include "model/site.h"

#include "services/engine_services.h"

namespace {

SITE* current = nullptr;

}  // namespace

SITE* CurrentSite() { return current; }

SITE::SITE() : DocumentObject(kClass) {
  DisplayFilter.InitDefaults();
  PublishFilter.InitDefaults();
  SearchFilter.InitDefaults();
  LabelSet.InitDefaults();
  GatewayDirs = PathList::Create(&Pool);
  UrlTable = std::make_unique<CUrlTable>(&Pool);
  bDosNames = static_cast<uint8_t>(Services().GetOptionInt(kOptForceDOSNaming) != 0);
  current = this;
}

SITE::~SITE() {
  if (current == this) current = nullptr;
}
