// Typed formatting for str: the templates of str::getFormatted and
// str::format. Each argument is reduced to a TArg (its value and the rules
// its type follows), and one non-template pass applies the format to the
// list, so a directive never reads a value of another type or size than the
// one handed over, whatever the format text says.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace QL51 {
namespace zvStrFormat {

// One argument of a formatting pass, seen without its static type.
struct TArg {
  enum EType : unsigned char {
    eSigned32,    // int, char (sign-extended), short, bool, small enums
    eUnsigned32,  // unsigned int, unsigned char, unsigned short
    eSigned64,    // long, long long
    eUnsigned64,  // unsigned long, unsigned long long
    eFloating,    // float, double
    eString,      // str and any class derived from it
    eConstText,   // const char* and character arrays
    eText,        // char*
    ePointer,     // void* and pointers to objects; printed as an address
  };
  EType type;
  union {
    long long i;
    unsigned long long u;
    double f;
    const str* s;
    const char* text;
    const void* ptr;
  };
};

template <typename>
struct TUnsupported : std::false_type {};

template <typename T>
TArg MakeArg(const T& a) {
  using D = std::decay_t<T>;
  TArg r;
  if constexpr (std::is_base_of_v<str, D>) {
    r.type = TArg::eString;
    r.s = &static_cast<const str&>(a);
  } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
    r.type = TArg::ePointer;
    r.ptr = nullptr;
  } else if constexpr (std::is_enum_v<D>) {
    return MakeArg(static_cast<std::underlying_type_t<D>>(a));
  } else if constexpr (std::is_same_v<D, char>) {
    // A char is signed here whatever the platform's default.
    r.type = TArg::eSigned32;
    r.i = static_cast<signed char>(a);
  } else if constexpr (std::is_integral_v<D> && sizeof(D) <= 4) {
    if constexpr (std::is_signed_v<D>) {
      r.type = TArg::eSigned32;
      r.i = static_cast<long long>(a);
    } else {
      r.type = TArg::eUnsigned32;
      r.u = static_cast<unsigned long long>(a);
    }
  } else if constexpr (std::is_integral_v<D>) {
    if constexpr (std::is_signed_v<D>) {
      r.type = TArg::eSigned64;
      r.i = static_cast<long long>(a);
    } else {
      r.type = TArg::eUnsigned64;
      r.u = static_cast<unsigned long long>(a);
    }
  } else if constexpr (std::is_floating_point_v<D>) {
    r.type = TArg::eFloating;
    r.f = static_cast<double>(a);
  } else if constexpr (std::is_same_v<D, const char*>) {
    r.type = TArg::eConstText;
    r.text = a;
  } else if constexpr (std::is_same_v<D, char*>) {
    // Character arrays decay to char* here; they hold text like literals do.
    r.type = std::is_array_v<T> ? TArg::eConstText : TArg::eText;
    r.text = a;
  } else if constexpr (std::is_function_v<std::remove_pointer_t<D>>) {
    r.type = TArg::ePointer;
    r.ptr = reinterpret_cast<const void*>(a);
  } else if constexpr (std::is_pointer_v<D>) {
    r.type = TArg::ePointer;
    r.ptr = const_cast<const void*>(static_cast<const volatile void*>(a));
  } else {
    static_assert(TUnsupported<D>::value, "str::getFormatted: argument type not supported");
  }
  return r;
}

// Applies `format` (`length` bytes) to `count` arguments (at least one).
str Format(const char* format, size_t length, const TArg* args, int count);

// "[%x]" of the address, or "[null]".
str ConvertParamToStr(const void* p);
// The number at the start of a C string, read as str::to_float reads it.
long double ConvertParamToLongDouble(const char* s);

}  // namespace zvStrFormat

template <typename A1, typename... Rest>
str str::getFormatted(const str& format, const A1& a1, const Rest&... rest) {
  const zvStrFormat::TArg args[] = {zvStrFormat::MakeArg(a1), zvStrFormat::MakeArg(rest)...};
  return zvStrFormat::Format(format.get_utf8(), static_cast<size_t>(format.bytes()), args,
                             static_cast<int>(1 + sizeof...(Rest)));
}

template <typename A1, typename... Rest>
str str::getFormatted(const char* format, const A1& a1, const Rest&... rest) {
  const zvStrFormat::TArg args[] = {zvStrFormat::MakeArg(a1), zvStrFormat::MakeArg(rest)...};
  return zvStrFormat::Format(format, format ? std::strlen(format) : 0, args, static_cast<int>(1 + sizeof...(Rest)));
}

template <typename... Args>
str& str::format(const str& fmt, const Args&... args) {
  *this = getFormatted(fmt, args...);
  return *this;
}

}  // namespace QL51
