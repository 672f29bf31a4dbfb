// The reader's construction and phase order, and its shared machinery: the
// tables of arrays and sources, the accessor and the matrix reader.
#include <cmath>
#include <limits>
#include <string>

#include "core/model/dae_model_parser.h"
#include "core/model/dae_text.h"
#include "zv/tinyxml_loader.h"

namespace QL51 {

using dae::Attribute;
using dae::ChildText;
using dae::WithoutFirst;

namespace {

// A non-negative "count" attribute read as atoi reads it.
size_t CountOf(const TiXmlElement* element) {
  const char* text = element->Attribute("count");
  const long value = text ? std::strtol(text, nullptr, 10) : 0;
  return value > 0 ? size_t(value) : 0;
}

}  // namespace

template <class T>
TDAEModelParser::ArrayAccessor<T>::ArrayAccessor(const TiXmlElement* accessor, const std::vector<T>* array,
                                                 const str& document, const str& sourceId)
    : data(array) {
  if (!accessor || !array) return;
  int declaredCount = 0;
  int declaredStride = 0;
  int declaredOffset = 0;
  accessor->QueryIntAttribute("count", &declaredCount);
  accessor->QueryIntAttribute("stride", &declaredStride);
  accessor->QueryIntAttribute("offset", &declaredOffset);
  stride = declaredStride > 0 ? uint32_t(declaredStride) : 1;
  offset = declaredOffset > 0 ? uint32_t(declaredOffset) : 0;
  if (declaredCount <= 0) {
    data = nullptr;
    return;
  }
  count = uint32_t(declaredCount);
  if (!array->empty()) {
    uint32_t position = 0;
    for (const TiXmlElement* param = zvIterateChildrenElement(accessor, "param", nullptr); param;
         param = zvIterateChildrenElement(accessor, "param", param)) {
      const int size = dae::ParamTypeToNumComponents(Attribute(param, "type"));
      if (!Attribute(param, "name").empty()) {
        for (int c = 0; c < size; ++c) components.push_back(position + uint32_t(c));
      }
      position += uint32_t(size);
    }
  }
  // Only whole elements whose every named value lies in the array are kept.
  uint64_t reach = 0;
  for (uint32_t c : components) reach = std::max<uint64_t>(reach, c);
  const uint64_t held = array->size();
  const uint64_t fit = offset + reach < held ? (held - offset - reach - 1) / stride + 1 : 0;
  if (fit < count) {
    dae::ReportCut(document, str::getFormatted("source %s asks for %u elements, its array holds %u", sourceId,
                                               unsigned(count), unsigned(fit)));
    count = uint32_t(fit);
  }
}

template class TDAEModelParser::ArrayAccessor<float>;
template class TDAEModelParser::ArrayAccessor<int>;
template class TDAEModelParser::ArrayAccessor<str>;

template <class T>
bool TDAEModelParser::StateMaps::StartArray(const str& id, std::map<str, std::vector<T>>& map,
                                            const std::vector<T>*& last) {
  mLastArrayId = id;
  mLastIntArray = nullptr;
  mLastFloatArray = nullptr;
  mLastNameArray = nullptr;
  const auto found = map.find(id);
  last = found == map.end() ? nullptr : &found->second;
  return !last;
}

bool TDAEModelParser::StateMaps::AddFloatArray(const TiXmlElement* element, float scale) {
  const str id = Attribute(element, "id");
  if (!StartArray(id, mFloatArrays, mLastFloatArray)) return true;
  std::vector<float>& array = mFloatArrays[id];
  mLastFloatArray = &array;
  const size_t count = CountOf(element);
  dae::ScanFloats(array, element->GetText(), scale, count);
  if (array.size() < count) {
    dae::ReportCut(mDocument, str::getFormatted("float array %s declares %u numbers and holds %u", id,
                                                unsigned(count), unsigned(array.size())));
  }
  return true;
}

bool TDAEModelParser::StateMaps::AddIntArray(const TiXmlElement* element) {
  const str id = Attribute(element, "id");
  if (!StartArray(id, mIntArrays, mLastIntArray)) return true;
  std::vector<int>& array = mIntArrays[id];
  mLastIntArray = &array;
  const size_t count = CountOf(element);
  dae::ScanInts(array, element->GetText(), count);
  if (array.size() < count) {
    dae::ReportCut(mDocument, str::getFormatted("int array %s declares %u numbers and holds %u", id, unsigned(count),
                                                unsigned(array.size())));
  }
  return true;
}

bool TDAEModelParser::StateMaps::AddStringArray(const TiXmlElement* element) {
  const str id = Attribute(element, "id");
  if (!StartArray(id, mNameArrays, mLastNameArray)) return true;
  std::vector<str>& array = mNameArrays[id];
  mLastNameArray = &array;
  const size_t count = CountOf(element);
  dae::ScanNames(array, element->GetText(), count);
  if (array.size() < count) {
    dae::ReportCut(mDocument, str::getFormatted("name array %s declares %u names and holds %u", id, unsigned(count),
                                                unsigned(array.size())));
    return false;
  }
  return true;
}

bool TDAEModelParser::StateMaps::AddSource(const TiXmlElement* source) {
  const str id = Attribute(source, "id");
  if (mFloatSources.count(id) || mIntSources.count(id) || mNameSources.count(id)) return true;
  const TiXmlElement* common = source->FirstChildElement("technique_common");
  const TiXmlElement* accessor = common ? common->FirstChildElement("accessor") : nullptr;
  if (!accessor) return true;
  int declaredCount = 0;
  accessor->QueryIntAttribute("count", &declaredCount);
  if (declaredCount <= 0) {
    dae::ReportRefused(mDocument, str::getFormatted("source %s has no elements; left out", id));
    return false;
  }
  const str ref = WithoutFirst(Attribute(accessor, "source"));
  const std::vector<float>* floats = GetFloatArrayById(ref);
  const std::vector<int>* ints = floats ? nullptr : GetIntArrayById(ref);
  const std::vector<str>* names = floats || ints ? nullptr : GetStringArrayById(ref);
  if (!floats && !ints && !names) {
    if (ref != id) return false;
    // An accessor that points at its own source reads the array the source
    // declared just before.
    GetLastAddedArray(&ints, &floats, &names);
    if ((floats != nullptr) + (ints != nullptr) + (names != nullptr) != 1) return false;
  }
  if (floats) mFloatSources.emplace(id, ArrayAccessor<float>(accessor, floats, mDocument, id));
  if (ints) mIntSources.emplace(id, ArrayAccessor<int>(accessor, ints, mDocument, id));
  if (names) mNameSources.emplace(id, ArrayAccessor<str>(accessor, names, mDocument, id));
  return true;
}

str TDAEModelParser::StateMaps::GetLastAddedArray(const std::vector<int>** ints, const std::vector<float>** floats,
                                                  const std::vector<str>** names) const {
  *ints = mLastIntArray;
  *floats = mLastFloatArray;
  *names = mLastNameArray;
  return mLastArrayId;
}

TDAEModelParser::TDAEModelParser(const str& baseName, TiXmlHandle root, const str& textureFolder)
    : mBaseName(baseName), mTextureFolder(textureFolder), mRoot(root.ToElement()), mState(baseName) {
  if (mTextureFolder.empty()) {
    const std::string base = baseName.get_utf8();
    const size_t slash = base.rfind('/');
    mTextureFolder = str((slash == std::string::npos ? std::string() : base.substr(0, slash + 1)).c_str()) + "textures";
  }
  std::string folder = mTextureFolder.get_utf8();
  if (!folder.empty() && folder.back() == '/') mTextureFolder = str(folder.substr(0, folder.size() - 1).c_str());

  const TiXmlElement* asset = mRoot ? mRoot->FirstChildElement("asset") : nullptr;
  const TiXmlElement* unit = asset ? asset->FirstChildElement("unit") : nullptr;
  double meter = 0;
  if (unit && unit->QueryDoubleAttribute("meter", &meter) == TIXML_SUCCESS) {
    if (std::isfinite(meter) && std::fabs(meter) <= std::numeric_limits<float>::max()) {
      mUnitScale = float(meter);
    } else {
      dae::ReportCut(mBaseName, "its unit is not a finite length; read as 1 metre");
    }
  }
  if (!mRoot) return;
  success = ReadAllMeshes() && success;
  success = ReadAllModels() && success;
  success = ReadAllAnimations() && success;
}

TDAEModelParser::~TDAEModelParser() {}

bool TDAEModelParser::ParseSource(const TiXmlElement* source) {
  bool ok = true;
  if (const TiXmlElement* array = source->FirstChildElement("float_array")) ok = mState.AddFloatArray(array, 1.0f) && ok;
  if (const TiXmlElement* array = source->FirstChildElement("int_array")) ok = mState.AddIntArray(array) && ok;
  if (const TiXmlElement* array = source->FirstChildElement("Name_array")) ok = mState.AddStringArray(array) && ok;
  if (const TiXmlElement* array = source->FirstChildElement("IDREF_array")) ok = mState.AddStringArray(array) && ok;
  return mState.AddSource(source) && ok;
}

const TDAEModelParser::ArrayAccessor<float>* TDAEModelParser::GetFloatSourceFromInput(const TiXmlElement* input) const {
  return mState.GetFloatSourceByName(WithoutFirst(Attribute(input, "source")));
}

const TDAEModelParser::ArrayAccessor<str>* TDAEModelParser::GetStringSourceFromInput(const TiXmlElement* input) const {
  return mState.GetStringSourceByName(WithoutFirst(Attribute(input, "source")));
}

bool TDAEModelParser::ReadMat4s(std::vector<TMat4>& out, const ArrayAccessor<float>& source, float scale,
                                const str& what) {
  // Sixteen values without a name are skipped values: nothing to read.
  if (source.stride == 16 && source.NumComponents() == 0) return true;
  if (source.stride != 16 || source.NumComponents() < 16) {
    dae::ReportRefused(mBaseName, str::getFormatted("%s: matrices must be sixteen named numbers, not %u of %u; left out",
                                                    what, source.NumComponents(), source.stride));
    return false;
  }
  out.assign(source.count, TMat4());
  for (uint32_t i = 0; i < source.count; ++i) {
    TMat4& matrix = out[i];
    for (uint32_t v = 0; v < 16; ++v) matrix.m[v / 4][v % 4] = source(i, v);
    for (int r = 0; r < 3; ++r) matrix.m[r][3] *= scale;
  }
  return true;
}

}  // namespace QL51
