// The list interface the engine's public types hand across module
// boundaries: callers walk, add to and remove from a list without knowing
// whether it is array- or node-backed. Elements are held by value.
//
// A list is walked through an iterator handle that owns a small polymorphic
// state made by the list; the handle's HasNext/GetNext/Peek look one element
// ahead, and Remove/AddBefore act on that next element.
#pragma once

#include <utility>
#include <vector>

namespace QL51 {

// Reached only through misuse (taking an element where there is none); it
// names the misuse on the debug output and stops the process rather than
// reading outside the list.
[[noreturn]] void zvListFault(const char* what);

}  // namespace QL51

template <class T>
class TIteratorData {
 public:
  virtual TIteratorData* Clone() const = 0;
  // A new state walking the other way from here.
  virtual TIteratorData* GetReversed() const = 0;
  virtual ~TIteratorData() = default;
  virtual bool HasNext() const = 0;
  virtual T& GetNext() = 0;
  virtual T& Peek() const = 0;
};

template <class T>
class TZvList {
 public:
  class iterator {
   public:
    iterator() : mData(nullptr) {}
    explicit iterator(TIteratorData<T>* data) : mData(data) {}
    iterator(const iterator& o) : mData(o.mData ? o.mData->Clone() : nullptr) {}
    iterator(iterator&& o) noexcept : mData(o.mData) { o.mData = nullptr; }
    iterator& operator=(const iterator& o) {
      if (this != &o) {
        delete mData;
        mData = o.mData ? o.mData->Clone() : nullptr;
      }
      return *this;
    }
    iterator& operator=(iterator&& o) noexcept {
      std::swap(mData, o.mData);
      return *this;
    }
    ~iterator() { delete mData; }

    bool HasNext() const { return mData && mData->HasNext(); }
    T& GetNext() {
      if (!HasNext()) QL51::zvListFault("GetNext past the end of a list");
      return mData->GetNext();
    }
    T& Peek() const {
      if (!HasNext()) QL51::zvListFault("Peek past the end of a list");
      return mData->Peek();
    }
    // A handle walking the other way; see the storage classes for where it
    // starts.
    iterator GetReversed() const { return iterator(mData ? mData->GetReversed() : nullptr); }

    TIteratorData<T>* GetData() const { return mData; }

   private:
    TIteratorData<T>* mData;
  };

  virtual iterator GetIter() = 0;
  virtual bool IsEmpty() const = 0;
  virtual bool Add(const T& value) = 0;
  // Removes the iterator's next element and leaves the iterator on the one
  // after it in the iterator's direction. False, with nothing removed, when
  // the iterator has no next element or belongs to another list.
  virtual bool Remove(iterator& it) = 0;
  virtual bool RemoveAll();
  virtual bool AddList(const TZvList& other);
  virtual int Size() const = 0;
  virtual ~TZvList() = default;

 protected:
  TZvList() = default;
  TZvList(const TZvList&) = default;
  TZvList& operator=(const TZvList&) = default;
};

template <class T>
bool TZvList<T>::RemoveAll() {
  bool ok = true;
  while (ok && !IsEmpty()) {
    iterator it = GetIter();
    ok = Remove(it);
  }
  return ok;
}

template <class T>
bool TZvList<T>::AddList(const TZvList& other) {
  // Walking a list while appending to it would never reach its end, and an
  // array-backed list may move its storage under the walk: copy first.
  if (&other == this) {
    std::vector<T> copy;
    copy.reserve(static_cast<size_t>(Size()));
    for (iterator it = GetIter(); it.HasNext();) copy.push_back(it.GetNext());
    for (const T& v : copy) {
      if (!Add(v)) return false;
    }
    return true;
  }
  // Walking does not change the other list; GetIter is only non-const
  // because its iterators hand out writable elements.
  for (iterator it = const_cast<TZvList&>(other).GetIter(); it.HasNext();) {
    if (!Add(it.GetNext())) return false;
  }
  return true;
}

// A list with both ends open and a reverse walk.
template <class T>
class TZvOrderedList : public TZvList<T> {
 public:
  using iterator = typename TZvList<T>::iterator;

  virtual bool PushFront(const T& value) = 0;
  virtual bool PushBack(const T& value) = 0;
  // False, with nothing removed, on an empty list.
  virtual bool PopFront() = 0;
  virtual bool PopBack() = 0;
  // Callers test IsEmpty() first; an empty list stops the process.
  virtual T& GetFront() = 0;
  virtual T& GetBack() = 0;
  // Starts on the last element.
  virtual iterator GetReverseIter() = 0;
  // Inserts before the iterator's next element, which stays its next
  // element. A forward iterator at the end appends; a reverse iterator at
  // the end has no element to insert before and gives false.
  virtual bool AddBefore(iterator& it, const T& value) = 0;

 protected:
  TZvOrderedList() = default;
  TZvOrderedList(const TZvOrderedList&) = default;
  TZvOrderedList& operator=(const TZvOrderedList&) = default;
};

// An iterator whose next element is the first one equal to `value`, or one
// at the end when there is none.
template <class T>
typename TZvList<T>::iterator FindInList(TZvList<T>& list, const T& value) {
  typename TZvList<T>::iterator it = list.GetIter();
  while (it.HasNext() && !(it.Peek() == value)) it.GetNext();
  return it;
}
