// Run-time class identity of the engine's polymorphic classes, without C++
// RTTI: every class has an identity value (the address of one of its own
// functions), its type name, IsKindOf for the class and its bases, _IsKindOf
// for the class alone, and GetCast to get an object back as a derived class.
//
// In the class body (first, so the identity slots come first in the table):
//   class TClock { ZV_ROOT_CLASS_IDENTITY(TClock) ... };
//   class TDerived : public TBase { ZV_CLASS_IDENTITY(TDerived) ... };
// and once in a source file:
//   ZV_IMPLEMENT_ROOT_IDENTITY(TClock, ZV_OWN_CLASS_ID(TClock))
//   ZV_IMPLEMENT_IDENTITY(TDerived, TBase, ZV_FACTORY_CLASS_ID(TDerivedDynamicCreate))
// A class with a dynamic-create factory uses the factory's address as its
// identity; any other class uses the address of its own static ClassId.
// A class whose _IsKindOf gives the answer of the object's IsKindOf (the 3D
// assets and their container files) uses ZV_IMPLEMENT_WIDE_IDENTITY instead.
#pragma once

#include "zv/str.h"

namespace QL51 {

// Never called: only compared.
typedef void (*TClassId)();

template <typename Function>
inline TClassId zvClassIdOf(Function* function) {
  return reinterpret_cast<TClassId>(function);
}

}  // namespace QL51

#define ZV_OWN_CLASS_ID(Class) ::QL51::zvClassIdOf(&Class::ClassId)
#define ZV_FACTORY_CLASS_ID(factory) ::QL51::zvClassIdOf(&factory)

#define ZV_ROOT_CLASS_IDENTITY(Class)                                        \
 public:                                                                     \
  static ::QL51::TClassId ClassId();                                         \
  virtual ::QL51::str GetTypeName() const;                                   \
  virtual bool IsKindOf(::QL51::TClassId id) const;                          \
  virtual bool _IsKindOf(::QL51::TClassId id) const;                         \
  template <class Target>                                                    \
  Target* GetCast() {                                                        \
    return IsKindOf(Target::ClassId()) ? static_cast<Target*>(this) : nullptr; \
  }                                                                          \
  template <class Target>                                                    \
  const Target* GetCast() const {                                            \
    return IsKindOf(Target::ClassId()) ? static_cast<const Target*>(this)    \
                                       : nullptr;                            \
  }

#define ZV_CLASS_IDENTITY(Class)                                             \
 public:                                                                     \
  static ::QL51::TClassId ClassId();                                         \
  ::QL51::str GetTypeName() const override;                                  \
  bool IsKindOf(::QL51::TClassId id) const override;                         \
  bool _IsKindOf(::QL51::TClassId id) const override;

#define ZV_IMPLEMENT_ROOT_IDENTITY(Class, identity)                          \
  ::QL51::TClassId Class::ClassId() { return identity; }                     \
  ::QL51::str Class::GetTypeName() const { return #Class; }                  \
  bool Class::IsKindOf(::QL51::TClassId id) const { return id == ClassId(); } \
  bool Class::_IsKindOf(::QL51::TClassId id) const { return id == ClassId(); }

#define ZV_IMPLEMENT_IDENTITY(Class, Base, identity)                         \
  ::QL51::TClassId Class::ClassId() { return identity; }                     \
  ::QL51::str Class::GetTypeName() const { return #Class; }                  \
  bool Class::IsKindOf(::QL51::TClassId id) const {                          \
    return id == ClassId() || Base::IsKindOf(id);                            \
  }                                                                          \
  bool Class::_IsKindOf(::QL51::TClassId id) const { return id == ClassId(); }

#define ZV_IMPLEMENT_WIDE_IDENTITY(Class, Base, identity)                    \
  ::QL51::TClassId Class::ClassId() { return identity; }                     \
  ::QL51::str Class::GetTypeName() const { return #Class; }                  \
  bool Class::IsKindOf(::QL51::TClassId id) const {                          \
    return id == ClassId() || Base::IsKindOf(id);                            \
  }                                                                          \
  bool Class::_IsKindOf(::QL51::TClassId id) const { return IsKindOf(id); }
