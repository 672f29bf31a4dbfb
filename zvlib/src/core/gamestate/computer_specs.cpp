/*
 * Asks the platform for the machine description, parses it as XML and appends two metrics rows,
 * one of field names and one of their texts. Both lists grow in the same loop pass, so a column
 * holds a name and its text.
 */
#include <tinyxml.h>

#include "zv/tinyxml_loader.h"
#include "zv/game_data.h"
#include "zv/platform.h"

namespace QL51 {

void TGameData::WriteComputerSpecs() {
  TPlatform::SetConfig("getspecs", mFolder);
  const str specs = TPlatform::GetConfig("specs", str());
  if (specs.empty()) return;

  TiXmlDocument document;
  if (!zvParseXmlText(document, specs.get_utf8(), static_cast<size_t>(specs.bytes()), "the machine description",
                      zvWriteWarning)) {
    return;
  }
  const TiXmlElement* root = document.RootElement();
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
