// An ordered list of nodes in a circular doubly linked chain closed by one
// sentinel node: constant-time insertion and removal anywhere, and iterators
// that stay valid while other elements come and go.
#pragma once

#include "zv/list.h"

template <class T>
class TZvLinkList : public TZvOrderedList<T> {
  struct TNodeBase {
    TNodeBase* prev;
    TNodeBase* next;
  };
  struct TNode : TNodeBase {
    explicit TNode(const T& v) : value(v) {}
    T value;
  };
  static T& ValueOf(TNodeBase* node) { return static_cast<TNode*>(node)->value; }

 public:
  using iterator = typename TZvList<T>::iterator;

  // A position in the chain: `mCurrent` is the node of the next element
  // going forwards, the node after it going backwards.
  class TZvStlIter : public TIteratorData<T> {
   public:
    // The node of the element Peek would give.
    virtual TNodeBase* GetStlIterFromZvIter() const = 0;
    virtual bool IsReverse() const = 0;

   protected:
    TZvStlIter(TNodeBase* current, TNodeBase* sentinel) : mCurrent(current), mSentinel(sentinel) {}

    TNodeBase* mCurrent;
    TNodeBase* mSentinel;

    friend class TZvLinkList;
  };

  class TZvLinkListIter : public TZvStlIter {
   public:
    TZvLinkListIter(TNodeBase* current, TNodeBase* sentinel) : TZvStlIter(current, sentinel) {}
    TIteratorData<T>* Clone() const override { return new TZvLinkListIter(*this); }
    // Its next element is the one before the element GetNext gave last; with
    // nothing given yet there is none.
    TIteratorData<T>* GetReversed() const override {
      TNodeBase* prev = this->mCurrent->prev;
      return new TZvLinkListReverseIter(prev == this->mSentinel ? this->mCurrent : prev,
                                        this->mSentinel);
    }
    bool HasNext() const override { return this->mCurrent != this->mSentinel; }
    T& GetNext() override {
      TNodeBase* node = this->mCurrent;
      this->mCurrent = node->next;
      return ValueOf(node);
    }
    T& Peek() const override { return ValueOf(this->mCurrent); }
    TNodeBase* GetStlIterFromZvIter() const override { return this->mCurrent; }
    bool IsReverse() const override { return false; }
  };

  class TZvLinkListReverseIter : public TZvStlIter {
   public:
    TZvLinkListReverseIter(TNodeBase* current, TNodeBase* sentinel)
        : TZvStlIter(current, sentinel) {}
    TIteratorData<T>* Clone() const override { return new TZvLinkListReverseIter(*this); }
    // Its next element is this iterator's own next element.
    TIteratorData<T>* GetReversed() const override {
      return new TZvLinkListIter(this->mCurrent->prev, this->mSentinel);
    }
    bool HasNext() const override { return this->mCurrent != this->mSentinel->next; }
    T& GetNext() override {
      this->mCurrent = this->mCurrent->prev;
      return ValueOf(this->mCurrent);
    }
    T& Peek() const override { return ValueOf(this->mCurrent->prev); }
    TNodeBase* GetStlIterFromZvIter() const override { return this->mCurrent->prev; }
    bool IsReverse() const override { return true; }
  };

  TZvLinkList() { mSentinel.prev = mSentinel.next = &mSentinel; }
  TZvLinkList(const TZvLinkList& other) : TZvLinkList() { CopyFrom(other); }
  TZvLinkList& operator=(const TZvLinkList& other) {
    if (this != &other) {
      RemoveAll();
      CopyFrom(other);
    }
    return *this;
  }
  ~TZvLinkList() override { RemoveAll(); }

  iterator GetIter() override { return iterator(new TZvLinkListIter(mSentinel.next, &mSentinel)); }
  iterator GetReverseIter() override {
    return iterator(new TZvLinkListReverseIter(&mSentinel, &mSentinel));
  }

  bool IsEmpty() const override { return mSentinel.next == &mSentinel; }
  int Size() const override {
    int n = 0;
    for (const TNodeBase* node = mSentinel.next; node != &mSentinel; node = node->next) ++n;
    return n;
  }

  bool Add(const T& value) override {
    LinkBefore(&mSentinel, value);
    return true;
  }
  bool PushBack(const T& value) override { return Add(value); }
  bool PushFront(const T& value) override {
    LinkBefore(mSentinel.next, value);
    return true;
  }
  bool PopFront() override {
    if (IsEmpty()) return false;
    Unlink(mSentinel.next);
    return true;
  }
  bool PopBack() override {
    if (IsEmpty()) return false;
    Unlink(mSentinel.prev);
    return true;
  }

  T& GetFront() override {
    if (IsEmpty()) QL51::zvListFault("GetFront on an empty TZvLinkList");
    return ValueOf(mSentinel.next);
  }
  T& GetBack() override {
    if (IsEmpty()) QL51::zvListFault("GetBack on an empty TZvLinkList");
    return ValueOf(mSentinel.prev);
  }

  bool RemoveAll() override {
    TNodeBase* node = mSentinel.next;
    while (node != &mSentinel) {
      TNodeBase* next = node->next;
      delete static_cast<TNode*>(node);
      node = next;
    }
    mSentinel.prev = mSentinel.next = &mSentinel;
    return true;
  }

  bool Remove(iterator& it) override {
    TZvStlIter* state = Own(it);
    if (!state || !state->HasNext()) return false;
    TNodeBase* node = state->GetStlIterFromZvIter();
    // A forward iterator stands on the removed node and steps past it; a
    // reverse one stands after it and keeps its node.
    if (state->mCurrent == node) state->mCurrent = node->next;
    Unlink(node);
    return true;
  }

  bool AddBefore(iterator& it, const T& value) override {
    TZvStlIter* state = Own(it);
    if (!state || (state->IsReverse() && !state->HasNext())) return false;
    LinkBefore(state->GetStlIterFromZvIter(), value);
    return true;
  }

 private:
  // The iterator's state when it walks this list, else null.
  TZvStlIter* Own(iterator& it) {
    auto* state = dynamic_cast<TZvStlIter*>(it.GetData());
    return state && state->mSentinel == &mSentinel ? state : nullptr;
  }

  void LinkBefore(TNodeBase* at, const T& value) {
    TNode* node = new TNode(value);
    node->prev = at->prev;
    node->next = at;
    at->prev->next = node;
    at->prev = node;
  }

  void Unlink(TNodeBase* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    delete static_cast<TNode*>(node);
  }

  void CopyFrom(const TZvLinkList& other) {
    for (const TNodeBase* node = other.mSentinel.next; node != &other.mSentinel; node = node->next) {
      Add(static_cast<const TNode*>(node)->value);
    }
  }

  TNodeBase mSentinel;
};
