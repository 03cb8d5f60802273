// The XML tree reader and the line tag reader.
//
// The tree reader is one forgiving byte-driven state machine: no validation,
// no entity decoding, no error reporting. Every byte below 32 reads as a
// space and a byte 255 ends the document. Text is kept byte for byte.
//
// A loaded document owns all of its nodes and attributes. XmlLoad returns a
// shared reference to the root that keeps the whole document alive; the
// links inside the tree (firstchild, NextNode, parent, ...) are plain
// pointers that stay valid as long as some reference to the root is held.
//
// The line reader serves the files written one element per line: it hands
// out one trimmed tag line at a time, and TagName / TagAttr pick it apart.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/stream.h"

namespace velmora {

struct sdXMLnode;

struct sdXMLattr {
  std::string name;   // as written
  std::string Value;  // as written, quotes removed
  sdXMLattr* sibattr = nullptr;
  sdXMLnode* parent = nullptr;

  // Location of the parent chain: "/" for the root, else the parent's path
  // followed by the parent's Tag and "/" (a child of root "world" gives
  // "/world/"). Computed on demand: storing it in every node would cost
  // memory quadratic in the nesting depth.
  std::string path() const;
};

struct sdXMLnode {
  std::string Tag;    // element name as written
  std::string Value;  // text right after the start tag, up to the first "<"
  sdXMLattr* firstattr = nullptr;
  sdXMLattr* lastattr = nullptr;
  int attrcount = 0;
  int fileid = 0;      // load stamp shared by every node of one load
  std::string endtag;  // closing mark as read (informational)
  sdXMLnode* firstchild = nullptr;
  sdXMLnode* lastchild = nullptr;
  int childcount = 0;
  sdXMLnode* NextNode = nullptr;
  sdXMLnode* PrevNode = nullptr;
  sdXMLnode* parent = nullptr;

  // Location of the parent chain: "/" for the root, else the parent's path
  // followed by the parent's Tag and "/" (a child of root "world" gives
  // "/world/"). Computed on demand: storing it in every node would cost
  // memory quadratic in the nesting depth.
  std::string path() const;
};

// The root of a loaded document; holding it keeps every node alive.
using sdXMLnodeRef = std::shared_ptr<sdXMLnode>;

class TXmlDocument;

// Loads a document. A path goes through OpenDataFile (loose file first, then
// the data archive). Returns none when the source cannot be opened or holds
// no element. The stream is read from its position to its end.
sdXMLnodeRef XmlLoad(const std::string& path);
sdXMLnodeRef XmlLoad(TStream& stream);
sdXMLnodeRef XmlLoad(const TStreamRef& stream);
// Parses bytes in memory.
sdXMLnodeRef XmlLoadBytes(const void* data, size_t size);

// Path search from `start` and its following siblings. `path` is a list of
// components each ending in "/" ("world/group/"); a missing subtree under
// one node is looked up under its later siblings of the same tag.
sdXMLnode* XmlFindPath(const sdXMLnode* start, std::string_view path);
// XmlFindPath(node, node.Tag + "/" + rel).
sdXMLnode* XmlChild(const sdXMLnode* node, std::string_view rel);
// First attribute whose name equals `name` ignoring case.
sdXMLattr* XmlAttribute(const sdXMLnode* node, std::string_view name);
std::string XmlAttrText(const sdXMLnode* node, std::string_view name, std::string_view def = "");
int XmlAttrInt(const sdXMLnode* node, std::string_view name, int def = 0);
float XmlAttrFloat(const sdXMLnode* node, std::string_view name, float def = 0.0f);
std::string XmlChildAttrText(const sdXMLnode* node, std::string_view rel, std::string_view name,
                             std::string_view def = "");
int XmlChildAttrInt(const sdXMLnode* node, std::string_view rel, std::string_view name, int def = 0);
float XmlChildAttrFloat(const sdXMLnode* node, std::string_view rel, std::string_view name,
                        float def = 0.0f);

// Overloads taking the root reference directly.
inline sdXMLnode* XmlFindPath(const sdXMLnodeRef& n, std::string_view p) { return XmlFindPath(n.get(), p); }
inline sdXMLnode* XmlChild(const sdXMLnodeRef& n, std::string_view r) { return XmlChild(n.get(), r); }
inline sdXMLattr* XmlAttribute(const sdXMLnodeRef& n, std::string_view a) { return XmlAttribute(n.get(), a); }
inline std::string XmlAttrText(const sdXMLnodeRef& n, std::string_view a, std::string_view d = "") {
  return XmlAttrText(n.get(), a, d);
}
inline int XmlAttrInt(const sdXMLnodeRef& n, std::string_view a, int d = 0) { return XmlAttrInt(n.get(), a, d); }
inline float XmlAttrFloat(const sdXMLnodeRef& n, std::string_view a, float d = 0.0f) {
  return XmlAttrFloat(n.get(), a, d);
}
inline std::string XmlChildAttrText(const sdXMLnodeRef& n, std::string_view r, std::string_view a,
                                    std::string_view d = "") {
  return XmlChildAttrText(n.get(), r, a, d);
}
inline int XmlChildAttrInt(const sdXMLnodeRef& n, std::string_view r, std::string_view a, int d = 0) {
  return XmlChildAttrInt(n.get(), r, a, d);
}
inline float XmlChildAttrFloat(const sdXMLnodeRef& n, std::string_view r, std::string_view a, float d = 0.0f) {
  return XmlChildAttrFloat(n.get(), r, a, d);
}

// Text to integer: leading blanks, optional sign, then "$" + hex digits,
// "%" + binary digits or decimal digits; stops at the first character that
// does not fit; no digits give 0. Wraps like a 32-bit value ("$FFFFFFFF" = -1).
int XmlStrToInt(std::string_view s);
// Text to float: leading blanks, sign, digits, fraction, exponent with "."
// as the separator, whatever the locale; anything unreadable gives 0.
float XmlStrToFloat(std::string_view s);

// The document under construction (used by the parser; exposed so tools and
// tests can build trees by hand).
class TXmlDocument {
 public:
  TXmlDocument();
  ~TXmlDocument();
  TXmlDocument(const TXmlDocument&) = delete;
  TXmlDocument& operator=(const TXmlDocument&) = delete;
  sdXMLnode* NewNode();
  sdXMLattr* NewAttr();
  int fileid = 0;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Creates a node with the given tag and links it as the last child of
// `parent` (when there is one).
sdXMLnode* XmlAddChild(TXmlDocument& doc, sdXMLnode* parent, std::string_view tag);
void XmlAddAttribute(TXmlDocument& doc, sdXMLnode* node, std::string_view name, std::string_view value);
// A root reference that keeps `doc` alive.
sdXMLnodeRef XmlMakeRoot(std::shared_ptr<TXmlDocument> doc, sdXMLnode* root);

// ---- Line tag reader ----

// Reads lines until one qualifies and returns it trimmed; "" at the end.
// Skipped (after trimming): blank lines, one-line comments "<!-- ... -->"
// and closing tags "</...>".
std::string ReadTagLine(TStream& stream);
inline std::string ReadTagLine(const TStreamRef& s) { return s ? ReadTagLine(*s) : std::string(); }
// "<name ...>" -> "name" lower-cased; "" when the line is not a tag.
std::string TagName(std::string_view line);
// The value of attribute `name` on a tag line, or "".
std::string TagAttr(std::string_view line, std::string_view name);

}  // namespace velmora
