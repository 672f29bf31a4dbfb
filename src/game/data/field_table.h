#pragma once
// The data files' elements as tables of their fields. A field is one line:
// the attribute, its type (the reading rule that turns the attribute's text
// into a value, from data_reading.h or the reader's own), where the value
// goes (a member of the record being read, or a class-wide static), what it
// is when the file does not give it, and the check it must pass. A row
// names a child element and the fields of the record its attributes fill,
// after a reading of its own where the child is more than that (a record
// appended to a list, a part of the record that is a record itself). One
// loop reads an element through its fields, another each child of an
// element through its rows.

#include <tinyxml.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "game/data/data_reading.h"
#include "razu5/application/swt_string.h"
#include "zv/str_format.h"

namespace gamedata {

// Where a value was read, for the line a check writes about it.
struct Site {
  const TiXmlElement* element;
  const char* attribute;
  // The file; empty where the reader is not told its name.
  const swtString& source;
};

// What a field holds when the file does not give it. By default the
// type's rule decides (atoi's 0, the empty string); a field can keep what it
// held before, or take its own value when the attribute is absent or when
// the number read is 0.
struct Default {
  enum When { kRead, kKept, kWhenAbsent, kWhenZero };
  When when = kRead;
  int32_t value = 0;
};
constexpr Default Kept() { return {Default::kKept, 0}; }
constexpr Default WhenAbsent(int32_t value) { return {Default::kWhenAbsent, value}; }
constexpr Default WhenZero(int32_t value) { return {Default::kWhenZero, value}; }

// The values a number may take, in the file's own units (before any scale):
// a number outside them, or no number at all, is held to the nearer end or
// replaced by the fallback, with one line quoting the file's text.
struct Limits {
  double low;
  double high;
  double fallback;
  bool held;
};
// Outside low .. high the field takes `fallback`.
constexpr Limits Between(double low, double high, double fallback) { return {low, high, fallback, false}; }
// Outside low .. high the field takes the nearer end.
constexpr Limits HeldTo(double low, double high) { return {low, high, low > 0 ? low : high < 0 ? high : 0, true}; }

// The number within the limits, and the line about one that was not. A
// float read is compared with the limits as floats, so that a limit the file
// gives exactly is within them.
double WithinLimits(double value, const Limits& limits, const Site& site, bool isFloat = false);

// The one line about a value not taken as the file gives it: where it was
// read, the file's text, why (`why`) and what the field holds instead
// (`instead`).
void SayNotTaken(const Site& site, const swtString& why, const swtString& instead);

template <class R>
class Field {
 public:
  // The types: how an attribute's text becomes a value.
  using Number = int32_t (*)(const TiXmlElement*, const char*);
  using Real = float (*)(const TiXmlElement*, const char*);
  using Words = swtString (*)(const TiXmlElement*, const char*);
  using Truth = bool (*)(const TiXmlElement*, const char*);
  // A value made of several attributes, or of none, set on the record.
  using Whole = void (*)(const TiXmlElement*, R&);
  // A check of a number read: answers the number to store, and writes the
  // one line about a value it changes.
  using Check = int32_t (*)(int32_t value, const Site& site, const R& record);
  // What a number within its limits becomes when stored (game units as
  // device pixels, say).
  using Scale = int32_t (*)(int32_t value);
  using ScaleReal = float (*)(float value);

  Field(const char* attribute, Number type, int32_t R::*to, Default fallback = {}, Check check = nullptr)
      : mAttribute(attribute), mDefault(fallback), mNumber(type), mCheck(check), mInt{to, nullptr} {}
  Field(const char* attribute, Number type, int32_t R::*to, Check check)
      : Field(attribute, type, to, Default(), check) {}
  Field(const char* attribute, Number type, int32_t* to, Default fallback = {})
      : mAttribute(attribute), mDefault(fallback), mNumber(type), mInt{nullptr, to} {}
  Field(const char* attribute, Number type, int32_t R::*to, Limits limits, Scale scale = nullptr)
      : mAttribute(attribute), mNumber(type), mLimits(limits), mLimited(true), mScale(scale), mInt{to, nullptr} {}
  Field(const char* attribute, Number type, int32_t* to, Limits limits, Scale scale = nullptr)
      : mAttribute(attribute), mNumber(type), mLimits(limits), mLimited(true), mScale(scale), mInt{nullptr, to} {}
  Field(const char* attribute, Real type, float R::*to) : mAttribute(attribute), mReal(type), mFloat{to, nullptr} {}
  Field(const char* attribute, Real type, float* to) : mAttribute(attribute), mReal(type), mFloat{nullptr, to} {}
  Field(const char* attribute, Real type, float R::*to, Limits limits, ScaleReal scale = nullptr)
      : mAttribute(attribute), mReal(type), mLimits(limits), mLimited(true), mScaleReal(scale), mFloat{to, nullptr} {}
  Field(const char* attribute, Real type, float* to, Limits limits, ScaleReal scale = nullptr)
      : mAttribute(attribute), mReal(type), mLimits(limits), mLimited(true), mScaleReal(scale), mFloat{nullptr, to} {}
  Field(const char* attribute, Words type, swtString R::*to, Default fallback = {})
      : mAttribute(attribute), mDefault(fallback), mWords(type), mText{to, nullptr} {}
  Field(const char* attribute, Words type, swtString* to, Default fallback = {})
      : mAttribute(attribute), mDefault(fallback), mWords(type), mText{nullptr, to} {}
  Field(const char* attribute, Truth type, bool R::*to) : mAttribute(attribute), mTruth(type), mFlag{to, nullptr} {}
  // `attributes` names what the value is made of; the table reads better
  // with it, the reading does not use it.
  Field(const char* attributes, Whole read) : mAttribute(attributes), mWhole(read) {}

  void Read(const TiXmlElement* element, R& record, const swtString& source) const {
    if (mWhole) {
      mWhole(element, record);
      return;
    }
    if (mDefault.when == Default::kKept && !Given(element)) return;
    if (mNumber) {
      const Site site{element, mAttribute, source};
      int32_t value = mNumber(element, mAttribute);
      // The number the text gives, where it reads one, beyond the range of
      // int too.
      double given = value;
      const char* refused = Refused(element, &given);
      if (refused) {
        if (mDefault.when == Default::kKept) {
          SayNotTaken(site, refused, "left as it was");
          return;
        }
        value = Usual();
        SayNotTaken(site, refused, QL51::str::getFormatted("read as %i", value));
      } else {
        if (mDefault.when == Default::kWhenAbsent && !Given(element)) value = mDefault.value;
        if (mDefault.when == Default::kWhenZero && value == 0) value = mDefault.value;
        // A number beyond the range of int is outside every field's limits;
        // it is compared as the file gives it, not as atoi saturates it.
        const bool beyondInt = given < double(INT32_MIN) || given > double(INT32_MAX);
        if (mLimited) value = int32_t(WithinLimits(beyondInt ? given : value, mLimits, site));
      }
      if (mScale) value = mScale(value);
      if (mCheck) value = mCheck(value, site, record);
      mInt.Of(record) = value;
    } else if (mReal) {
      float value = mReal(element, mAttribute);
      if (mLimited) value = float(WithinLimits(value, mLimits, Site{element, mAttribute, source}, true));
      if (mScaleReal) value = mScaleReal(value);
      mFloat.Of(record) = value;
    } else if (mWords) {
      mText.Of(record) = mWords(element, mAttribute);
    } else if (mTruth) {
      mFlag.Of(record) = mTruth(element, mAttribute);
    }
  }

 private:
  // A member of the record, or a static when `global` is set.
  template <class T>
  struct Slot {
    T R::*member;
    T* global;
    T& Of(R& record) const { return global ? *global : record.*member; }
  };

  bool Given(const TiXmlElement* element) const { return Attribute(element, mAttribute) != nullptr; }

  // Why an integer's text is not taken (atoi would read "3e4" as 3, and
  // saturate a number beyond the range of int), or null when it is; the
  // number the text gives in `given` when it is a whole one. An absent or
  // empty text is the rule's own (0); fields with limits compare a number
  // beyond int with them instead.
  const char* Refused(const TiXmlElement* element, double* given) const {
    const char* text = Attribute(element, mAttribute);
    if (!text || !*text || !ReadsInteger(mNumber)) return nullptr;
    if (!IsWholeNumber(text, given)) return "not a whole number";
    if (!mLimited && (*given < double(INT32_MIN) || *given > double(INT32_MAX))) return "beyond the integer range";
    return nullptr;
  }

  // What the field holds when the file does not give it: the limits'
  // fallback, the field's own default, or what the rule reads of nothing.
  int32_t Usual() const {
    if (mLimited) return int32_t(mLimits.fallback);
    if (mDefault.when == Default::kWhenAbsent || mDefault.when == Default::kWhenZero) return mDefault.value;
    return mNumber(nullptr, mAttribute);
  }

  const char* mAttribute;
  Default mDefault;
  Number mNumber = nullptr;
  Real mReal = nullptr;
  Words mWords = nullptr;
  Truth mTruth = nullptr;
  Whole mWhole = nullptr;
  Check mCheck = nullptr;
  Limits mLimits{};
  bool mLimited = false;
  Scale mScale = nullptr;
  ScaleReal mScaleReal = nullptr;
  Slot<int32_t> mInt{};
  Slot<float> mFloat{};
  Slot<swtString> mText{};
  Slot<bool> mFlag{};
};

template <class R>
using Fields = std::vector<Field<R>>;

// Every field of the table from the element, in table order.
template <class R>
void ReadFields(const Fields<R>& fields, const TiXmlElement* element, R& record, const swtString& source) {
  for (const Field<R>& field : fields) field.Read(element, record, source);
}

// One record per child element of that name, read through the fields and
// appended to the list; `position`, when given, takes the record's place
// in the list.
template <class R>
void AppendEach(const TiXmlElement* parent, const char* name, const Fields<R>& fields, std::vector<R>& list,
                const swtString& source, int32_t R::*position = nullptr) {
  ForEach(parent, name, [&](const TiXmlElement* element) {
    R record;
    if (position) record.*position = static_cast<int32_t>(list.size());
    ReadFields(fields, element, record, source);
    list.push_back(std::move(record));
  });
}

template <class R>
struct Row {
  using Read = std::function<void(const TiXmlElement*, R&, const swtString& source)>;

  Row(const char* name, Fields<R> fields) : element(name), fields(std::move(fields)) {}
  Row(const char* name, Read read, Fields<R> fields = {})
      : element(name), read(std::move(read)), fields(std::move(fields)) {}

  const char* element;
  // How the child is read where it is not only fields of the record itself
  // (a record of its own, a part of the record); before the fields.
  Read read;
  Fields<R> fields;
};

template <class R>
using Rows = std::vector<Row<R>>;

// Each child element in document order through the first row of its name;
// a child no row names is passed over.
template <class R>
void ReadChildren(const Rows<R>& rows, const TiXmlElement* parent, R& record, const swtString& source) {
  for (const TiXmlElement* child = parent->FirstChildElement(); child; child = child->NextSiblingElement()) {
    for (const Row<R>& row : rows) {
      if (!IsNamed(child, row.element)) continue;
      if (row.read) row.read(child, record, source);
      ReadFields(row.fields, child, record, source);
      break;
    }
  }
}

// A row whose child is a record of its own, appended to a list of the
// record.
template <class R, class Item>
Row<R> Append(const char* name, std::vector<Item> R::*list, const Fields<Item>& fields) {
  return Row<R>(name, [list, &fields](const TiXmlElement* element, R& record, const swtString& source) {
    Item item;
    ReadFields(fields, element, item, source);
    (record.*list).push_back(std::move(item));
  });
}

// A row whose child fills a part of the record that is a record itself, and
// then the record's own `more` fields (class-wide statics among them).
template <class R, class Part>
Row<R> Into(const char* name, Part R::*part, const Fields<Part>& fields, Fields<R> more = {}) {
  return Row<R>(
      name,
      [part, &fields](const TiXmlElement* element, R& record, const swtString& source) {
        ReadFields(fields, element, record.*part, source);
      },
      std::move(more));
}

}  // namespace gamedata
