// Fuzz target: the XML tree reader, its lookups and conversions.
// Input: a document, optionally followed by a 0 byte and a lookup path.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/xml.h"

using namespace velmora;

static void Check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  size_t docSize = zero ? static_cast<size_t>(zero - data) : size;
  std::string path = zero ? std::string(reinterpret_cast<const char*>(zero + 1), size - docSize - 1) : "a/b/";
  sdXMLnodeRef root = XmlLoadBytes(data, docSize);
  if (!root) return 0;
  Check(root->parent == nullptr);
  // Walk the whole tree without recursion, checking every link.
  std::vector<const sdXMLnode*> stack{root.get()};
  size_t visited = 0;
  while (!stack.empty()) {
    const sdXMLnode* n = stack.back();
    stack.pop_back();
    ++visited;
    int count = 0;
    const sdXMLnode* prev = nullptr;
    for (const sdXMLnode* c = n->firstchild; c; c = c->NextNode) {
      Check(c->parent == n);
      Check(c->PrevNode == prev);
      Check(c->fileid == root->fileid);
      prev = c;
      ++count;
      stack.push_back(c);
    }
    Check(n->lastchild == prev);
    Check(n->childcount == count);
    int ac = 0;
    for (const sdXMLattr* a = n->firstattr; a; a = a->sibattr) {
      Check(a->parent == n);
      ++ac;
      (void)XmlStrToInt(a->Value);
      (void)XmlStrToFloat(a->Value);
      // Look-ups by name walk the attribute list: only for the first few, so
      // the harness stays linear in the number of attributes.
      if (ac <= 16) {
        Check(XmlAttribute(n, a->name) != nullptr);
        (void)XmlAttrInt(n, a->name, 0);
        (void)XmlAttrFloat(n, a->name, 0);
      }
    }
    Check(n->attrcount == ac);
    if (visited < 64) {
      std::string p = n->path();
      Check(!p.empty() && p.back() == '/');
      if (n->parent) Check(p == n->parent->path() + n->parent->Tag + "/");
    }
  }
  (void)XmlFindPath(root, path);
  (void)XmlChild(root, path);
  (void)XmlChildAttrInt(root, path, "x", 0);
  (void)XmlChildAttrFloat(root->firstchild, path, "y", 1.0f);
  (void)XmlChildAttrText(root->lastchild, path, "z", "d");
  return 0;
}
