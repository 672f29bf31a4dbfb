#include <tinyxml.h>

#include "zv/debug.h"
#include "zv/game_data.h"
#include "zv/platform.h"

namespace QL51 {

void TGameData::WriteComputerSpecs() {
  TPlatform::SetConfig("getspecs", mFolder);
  const str specs = TPlatform::GetConfig("specs", str());
  if (specs.empty()) return;

  TiXmlDocument document;
  document.Parse(specs.get_utf8());
  const TiXmlElement* root = document.RootElement();
  if (document.Error() || !root) {
    zvWriteDbg(str::getFormatted("Warning: the machine description is not XML (%s)", document.ErrorDesc()));
    return;
  }
  std::vector<str> names;
  std::vector<str> texts;
  for (const TiXmlElement* field = root->FirstChildElement(); field; field = field->NextSiblingElement()) {
    names.push_back(field->Value());
    texts.push_back(field->GetText());
  }
  Write("ComputerSpecFields", names);
  Write("ComputerSpecs", texts);
}

}  // namespace QL51
