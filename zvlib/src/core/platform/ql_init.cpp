#include <tinyxml.h>

#include <string>

#include "zv/tinyxml_loader.h"
#include "zv/debug.h"
#include "zv/platform.h"
#include "zv/platform_data.h"
#include "zv/tls.h"

namespace QL51 {

namespace {

const char* const kEngineVersion = "5, 1, 3, 0";

}  // namespace

void zvQLInit() {
  zvSetThreadId();
  zvPlatformEarlySetup();

  std::string version = kEngineVersion;
  for (size_t at = version.find(", "); at != std::string::npos; at = version.find(", ", at)) {
    version.replace(at, 2, ".");
  }
  zvWriteDbg(str::getFormatted("Quintaloom build version %s", version.c_str()));

  // A missing file adds nothing; a damaged one is reported by the loader and
  // adds nothing either.
  TiXmlDocument settings;
  if (!zvLoadXmlFile(settings, "::assets/settings.xml")) return;
  TPlatform::EvaluateCheatMode();
  for (const TiXmlElement* entry = settings.RootElement()->FirstChildElement(); entry;
       entry = entry->NextSiblingElement()) {
    const char* text = entry->GetText();
    TPlatform::SetConfig(entry->Value(), text ? text : "");
  }
}

}  // namespace QL51
