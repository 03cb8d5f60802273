// TList: the one ordered list of shared object references.
//
// Widgets, visuals, emitters, blocks and villagers all live in TLists. The
// list keeps the order of insertion, allows inserting before any element and
// removing any element, also while a walk over the list is in progress:
// a removed element is only unlinked, and a walk that stands on it goes on to
// the element that followed it when it was removed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace velmora {

template <class T>
class TList {
 public:
  using Ref = std::shared_ptr<T>;

  struct Link {
    Ref value;
    std::shared_ptr<Link> next;
    std::weak_ptr<Link> prev;
    bool removed = false;
  };
  using LinkRef = std::shared_ptr<Link>;

  // A forward walk that survives removal of the element it stands on (or of
  // any other element) during the walk.
  class Iterator {
   public:
    Iterator() = default;
    explicit Iterator(LinkRef l) : link_(std::move(l)) { Skip(); }
    bool Valid() const { return link_ != nullptr; }
    const Ref& Value() const { return link_->value; }
    T* operator->() const { return link_->value.get(); }
    T& operator*() const { return *link_->value; }
    void Next() {
      if (link_) {
        link_ = link_->next;
        Skip();
      }
    }
    const LinkRef& GetLink() const { return link_; }
    // Range-for support.
    bool operator!=(const Iterator& o) const { return link_ != o.link_; }
    Iterator& operator++() {
      Next();
      return *this;
    }

   private:
    void Skip() {
      while (link_ && link_->removed) link_ = link_->next;
    }
    LinkRef link_;
  };

  TList() = default;
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  ~TList() { Clear(); }

  // Appends at the end; returns the link, usable with InsertBefore/RemoveLink.
  LinkRef AddLast(Ref v) {
    auto l = std::make_shared<Link>();
    l->value = std::move(v);
    l->prev = tail_;
    if (tail_) tail_->next = l; else head_ = l;
    tail_ = l;
    ++count_;
    return l;
  }
  LinkRef AddFirst(Ref v) {
    if (!head_) return AddLast(std::move(v));
    return InsertBeforeLink(head_, std::move(v));
  }
  // Inserts v before the link `before` (at the end when before is none).
  LinkRef InsertBeforeLink(const LinkRef& before, Ref v) {
    if (!before || before->removed) return AddLast(std::move(v));
    auto l = std::make_shared<Link>();
    l->value = std::move(v);
    auto p = before->prev.lock();
    l->prev = p;
    l->next = before;
    before->prev = l;
    if (p) p->next = l; else head_ = l;
    ++count_;
    return l;
  }
  // Inserts v before the first occurrence of `before` (at the end if absent).
  LinkRef InsertBefore(const Ref& before, Ref v) { return InsertBeforeLink(FindLink(before), std::move(v)); }

  // Removes the first occurrence of v; returns true when it was present.
  bool Remove(const Ref& v) {
    auto l = FindLink(v);
    if (!l) return false;
    RemoveLink(l);
    return true;
  }
  bool Remove(const T* v) {
    for (auto l = head_; l; l = l->next)
      if (l->value.get() == v) {
        RemoveLink(l);
        return true;
      }
    return false;
  }
  void RemoveLink(LinkRef l) {  // by value: l may alias head_ or tail_
    if (!l || l->removed) return;
    l->removed = true;
    auto p = l->prev.lock();
    auto n = l->next;
    if (p) p->next = n; else head_ = n;
    if (n) n->prev = p; else tail_ = p;
    // l->next stays so that a walk standing on l can continue.
    l->value.reset();
    --count_;
  }
  void Clear() {
    // Unlink iteratively so long lists do not recurse in destructors.
    while (head_) RemoveLink(head_);
  }

  bool Contains(const Ref& v) const { return FindLink(v) != nullptr; }
  bool Contains(const T* v) const {
    for (auto l = head_; l; l = l->next)
      if (l->value.get() == v) return true;
    return false;
  }
  LinkRef FindLink(const Ref& v) const {
    for (auto l = head_; l; l = l->next)
      if (l->value == v) return l;
    return nullptr;
  }
  size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  Ref First() const { return head_ ? head_->value : nullptr; }
  Ref Last() const { return tail_ ? tail_->value : nullptr; }
  // Element at index i (0-based), or none.
  Ref At(size_t i) const {
    for (auto l = head_; l; l = l->next)
      if (i-- == 0) return l->value;
    return nullptr;
  }
  // Index of v, or -1.
  long IndexOf(const Ref& v) const {
    long i = 0;
    for (auto l = head_; l; l = l->next, ++i)
      if (l->value == v) return i;
    return -1;
  }

  Iterator begin() const { return Iterator(head_); }
  Iterator end() const { return Iterator(); }

  // Walks the list in order; fn may remove or add elements.
  void ForEach(const std::function<void(const Ref&)>& fn) const {
    for (Iterator it(head_); it.Valid(); it.Next()) {
      Ref keep = it.Value();
      fn(keep);
    }
  }
  // Walks the list from the end to the start; fn may remove elements.
  void ForEachReverse(const std::function<void(const Ref&)>& fn) const {
    LinkRef l = tail_;
    while (l) {
      LinkRef prev = l->prev.lock();
      if (!l->removed) {
        Ref keep = l->value;
        fn(keep);
      }
      // When l was removed meanwhile its prev link may be stale; it still
      // points at the element that stood before it, which is fine to visit.
      while (prev && prev->removed) prev = prev->prev.lock();
      l = prev;
    }
  }

 private:
  LinkRef head_;
  LinkRef tail_;
  size_t count_ = 0;
};

}  // namespace velmora
