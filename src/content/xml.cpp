/*
 * Reads a lenient form of XML into a linked tree and answers path and attribute lookups on it,
 * alongside helpers for files read one tag line at a time. XmlLoad and XmlLoadBytes pass raw bytes
 * to TXmlParser, a state machine that takes one byte per step. The parser appends sdXMLnode and
 * sdXMLattr records to a TXmlDocument, which owns them all, and the result refers to the top
 * element. XmlFindPath and the XmlAttr* and XmlChildAttr* helpers walk the child, sibling and
 * attribute links case-insensitively and return a default when nothing matches, converting text
 * with XmlStrToInt and XmlStrToFloat. ReadTagLine, TagName and TagAttr work on single trimmed
 * lines without building a tree.
 */
#include "content/xml.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "content/data_file.h"
#include "core/bytes.h"

namespace velmora {

// ---- Document storage ----

struct TXmlDocument::Impl {
  // Deques keep every node and attribute at a fixed address as more are added, which the raw
  // pointers linking the tree rely on; all of them live until the document is destroyed.
  std::deque<sdXMLnode> nodes;
  std::deque<sdXMLattr> attrs;
};

TXmlDocument::TXmlDocument() : impl_(std::make_unique<Impl>()) {}
TXmlDocument::~TXmlDocument() = default;

sdXMLnode* TXmlDocument::NewNode() {
  impl_->nodes.emplace_back();
  sdXMLnode* n = &impl_->nodes.back();
  // Each node carries the document's fileid, set from LoadStamp before parsing starts.
  n->fileid = fileid;
  return n;
}

sdXMLattr* TXmlDocument::NewAttr() {
  impl_->attrs.emplace_back();
  return &impl_->attrs.back();
}

sdXMLnode* XmlAddChild(TXmlDocument& doc, sdXMLnode* parent, std::string_view tag) {
  sdXMLnode* n = doc.NewNode();
  n->Tag.assign(tag);
  if (parent) {
    // Children form a doubly linked list in insertion order: the new node goes after lastchild, or
    // becomes firstchild of an empty parent. A null parent leaves the node unattached, which the
    // parser uses for top-level elements.
    if (parent->lastchild) {
      parent->lastchild->NextNode = n;
    } else {
      parent->firstchild = n;
    }
    n->PrevNode = parent->lastchild;
    parent->lastchild = n;
    parent->childcount++;
  }
  n->parent = parent;
  return n;
}

std::string sdXMLnode::path() const {
  std::vector<const sdXMLnode*> chain;
  // Ancestors are collected from the nearest up, then written top down; the node's own tag is not
  // included. Example: a node under <res><images> gives "/res/images/".
  for (const sdXMLnode* p = parent; p; p = p->parent) chain.push_back(p);
  std::string out = "/";
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out += (*it)->Tag;
    out += '/';
  }
  return out;
}

void XmlAddAttribute(TXmlDocument& doc, sdXMLnode* node, std::string_view name, std::string_view value) {
  if (!node) return;
  sdXMLattr* a = doc.NewAttr();
  a->name.assign(name);
  a->Value.assign(value);
  a->parent = node;
  // Attributes stay in file order; a repeated name is kept twice and lookups find the first.
  if (node->lastattr) {
    node->lastattr->sibattr = a;
  } else {
    node->firstattr = a;
  }
  node->lastattr = a;
  node->attrcount++;
}

sdXMLnodeRef XmlMakeRoot(std::shared_ptr<TXmlDocument> doc, sdXMLnode* root) {
  if (!doc || !root) return nullptr;
  // The reference is built from the document together with the root, so the tree's storage goes
  // with it.
  return sdXMLnodeRef(std::move(doc), root);
}

// ---- Parser ----

static int LoadStamp() {
  // Time is measured from the first call, so the first document gets 0; the mask keeps the result
  // non-negative.
  static const auto start = std::chrono::steady_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return static_cast<int>(ms & 0x7FFFFFFF);
}

namespace {

// Where the parser stands in the byte stream.
enum class TXmlState {
  OUTSIDE,       // before any element, or after a <? or <! mark: waits for '<'
  AFTER_LT,      // just read '<'
  END_TAG,       // inside a closing mark, up to '>'
  TAG_NAME,      // reading an element name
  ATTR_GAP,      // between attributes
  ATTR_NAME,     // reading an attribute name, up to '='
  ATTR_VALUE,    // an unquoted value, up to a blank
  QUOTED_VALUE,  // a quoted value, up to '"'
  CONTENT,       // text of an element, up to '<'
};

class TXmlParser {
 public:
  explicit TXmlParser(std::shared_ptr<TXmlDocument> doc) : doc_(std::move(doc)) {}

  // Feeds bytes; returns false once a byte 255 ended the document.
  bool Feed(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      unsigned char c = p[i];
      // Byte 255 stops parsing at once, even inside a tag, and the nodes built so far remain.
      // Every control byte, line breaks and tabs included, is read as a space.
      if (c == 255) return false;
      if (c < 32) c = 32;
      Step(c);
    }
    return true;
  }

  sdXMLnodeRef Result() { return XmlMakeRoot(doc_, result_); }

 private:
  void Step(unsigned char c) {
    switch (state_) {
      case TXmlState::OUTSIDE:
        if (c == '<') state_ = TXmlState::AFTER_LT;
        break;
      case TXmlState::AFTER_LT:
        // Declarations, comments and doctype marks are skipped by waiting for the next '<', so a
        // '<' inside a comment starts a real element.
        if (c == '?' || c == '!') {
          state_ = TXmlState::OUTSIDE;
        } else if (c == '/') {
          // A closing mark while no element is open is ignored.
          if (cur_) cur_->endtag = "/";
          state_ = TXmlState::END_TAG;
        } else {
          char ch = static_cast<char>(c);
          sdXMLnode* n = XmlAddChild(*doc_, cur_, std::string_view(&ch, 1));
          // Only with no open element is the new node a top-level one; a later top-level element
          // replaces the earlier result, so for "<a/><b/>" the result is b.
          if (!cur_) result_ = n;
          cur_ = n;
          state_ = TXmlState::TAG_NAME;
        }
        break;
      case TXmlState::END_TAG:
        if (c == '>') {
          // The closing name is only recorded in endtag and never compared with the open tag: each
          // closing mark pops one level.
          if (cur_) cur_ = cur_->parent;
          state_ = TXmlState::OUTSIDE;
        } else if (cur_) {
          cur_->endtag.push_back(static_cast<char>(c));
        }
        break;
      case TXmlState::TAG_NAME:
        if (c == ' ') {
          state_ = TXmlState::ATTR_GAP;
        } else if (c == '/') {
          // A '/' right after the name marks a self-closing element, and END_TAG pops it at '>'.
          // Example: "<a/>" leaves endtag "a".
          cur_->endtag = cur_->Tag;
          state_ = TXmlState::END_TAG;
        } else if (c == '>') {
          state_ = TXmlState::CONTENT;
        } else {
          cur_->Tag.push_back(static_cast<char>(c));
        }
        break;
      case TXmlState::ATTR_GAP: {
        unsigned char l = LowerByte(c);
        // Only a letter starts an attribute name; other bytes between attributes, stray quotes
        // included, are ignored.
        if (l >= 'a' && l <= 'z') {
          name_.assign(1, static_cast<char>(c));
          state_ = TXmlState::ATTR_NAME;
        } else if (c == '>') {
          cur_->Value.clear();
          state_ = TXmlState::CONTENT;
        } else if (c == '/') {
          cur_->endtag = "/";
          state_ = TXmlState::END_TAG;
        }
        break;
      }
      case TXmlState::ATTR_NAME:
        if (c == '=') {
          value_.clear();
          state_ = TXmlState::ATTR_VALUE;
        } else {
          // Every byte up to '=' joins the name, spaces included.
          name_.push_back(static_cast<char>(c));
        }
        break;
      case TXmlState::ATTR_VALUE:
        if (c == '"') {
          state_ = TXmlState::QUOTED_VALUE;
        } else if (c > 32) {
          value_.push_back(static_cast<char>(c));
        } else {
          // A space, or a control byte read as one, ends an unquoted value and stores the
          // attribute.
          XmlAddAttribute(*doc_, cur_, name_, value_);
          state_ = TXmlState::ATTR_GAP;
        }
        break;
      case TXmlState::QUOTED_VALUE:
        if (c == '"') {
          // Quoted values have no escapes: entity references such as "&amp;" are kept as written.
          XmlAddAttribute(*doc_, cur_, name_, value_);
          state_ = TXmlState::ATTR_GAP;
        } else {
          value_.push_back(static_cast<char>(c));
        }
        break;
      case TXmlState::CONTENT:
        if (c == '<') {
          state_ = TXmlState::AFTER_LT;
        } else {
          // Text is kept only until the element's first child mark; text after a child's closing
          // tag arrives in OUTSIDE and is dropped. Example: "<a>hi<b/>there</a>" gives a the Value
          // "hi".
          cur_->Value.push_back(static_cast<char>(c));
        }
        break;
    }
  }

  std::shared_ptr<TXmlDocument> doc_;
  sdXMLnode* cur_ = nullptr;
  sdXMLnode* result_ = nullptr;
  TXmlState state_ = TXmlState::OUTSIDE;
  std::string name_, value_;
};

}  // namespace

sdXMLnodeRef XmlLoadBytes(const void* data, size_t size) {
  auto doc = std::make_shared<TXmlDocument>();
  doc->fileid = LoadStamp();
  TXmlParser parser(doc);
  // The whole buffer is fed in one call; with no element found, the result is none.
  parser.Feed(static_cast<const uint8_t*>(data), size);
  return parser.Result();
}

sdXMLnodeRef XmlLoad(TStream& stream) {
  auto doc = std::make_shared<TXmlDocument>();
  doc->fileid = LoadStamp();
  TXmlParser parser(doc);
  // The stream is fed in 64 KiB chunks; the parser keeps its state across calls, so a tag split
  // between two chunks is still read whole.
  std::vector<uint8_t> buf(64 * 1024);
  for (;;) {
    size_t n = stream.Read(buf.data(), buf.size());
    if (n == 0) break;
    if (!parser.Feed(buf.data(), n)) break;
  }
  return parser.Result();
}

sdXMLnodeRef XmlLoad(const TStreamRef& stream) {
  if (!stream) return nullptr;
  return XmlLoad(*stream);
}

sdXMLnodeRef XmlLoad(const std::string& path) {
  TStreamRef s = OpenDataFile(path);
  if (!s) return nullptr;
  return XmlLoad(*s);
}

// ---- Lookups ----

sdXMLnode* XmlFindPath(const sdXMLnode* start, std::string_view path) {
  // Only a path ending in "/" can match; the components are the pieces
  // between the slashes. Depth-first with backtracking over same-named
  // siblings, without recursion.
  if (!start || path.empty() || path.back() != '/') return nullptr;
  // Splitting "res/image/" gives "res" and "image"; the trailing slash adds no empty component
  // because the loop stops when from reaches the end.
  std::vector<std::string_view> comps;
  size_t from = 0;
  while (from < path.size()) {
    size_t p = path.find('/', from);
    comps.push_back(path.substr(from, p - from));
    from = p + 1;
  }
  // stack holds the matched ancestor of each level above the current one, so i always equals its
  // size.
  std::vector<const sdXMLnode*> stack;
  const sdXMLnode* n = start;
  size_t i = 0;
  for (;;) {
    if (!n) {
      if (stack.empty()) return nullptr;
      // A level is used up, so the search goes back to the parent match and tries its next
      // sibling, letting a later element of the same name still lead to a match. Example: in
      // <res><img><b/></img><img><a/></img></res>, "res/img/a/" fails in the first img and is
      // found in the second.
      n = stack.back()->NextNode;
      stack.pop_back();
      --i;
      continue;
    }
    // The first component is tried on start and then on start's following siblings; tags compare
    // without regard to letter case.
    if (EqualsNoCase(n->Tag, comps[i])) {
      if (i + 1 == comps.size()) return const_cast<sdXMLnode*>(n);
      if (n->firstchild) {
        stack.push_back(n);
        n = n->firstchild;
        ++i;
        continue;
      }
    }
    n = n->NextNode;
  }
}

sdXMLnode* XmlChild(const sdXMLnode* node, std::string_view rel) {
  if (!node) return nullptr;
  std::string p;
  p.reserve(node->Tag.size() + 1 + rel.size());
  // The node's own tag is put first because XmlFindPath matches the first component against the
  // start node itself; rel must end with "/" to match.
  p += node->Tag;
  p += '/';
  p += rel;
  return XmlFindPath(node, p);
}

sdXMLattr* XmlAttribute(const sdXMLnode* node, std::string_view name) {
  if (!node) return nullptr;
  // Names compare without regard to case; the first match wins.
  for (sdXMLattr* a = node->firstattr; a; a = a->sibattr)
    if (EqualsNoCase(a->name, name)) return a;
  return nullptr;
}

std::string XmlAttrText(const sdXMLnode* node, std::string_view name, std::string_view def) {
  sdXMLattr* a = XmlAttribute(node, name);
  return a ? a->Value : std::string(def);
}

int XmlAttrInt(const sdXMLnode* node, std::string_view name, int def) {
  sdXMLattr* a = XmlAttribute(node, name);
  // A present but empty or non-numeric attribute gives 0, not def.
  return a ? XmlStrToInt(a->Value) : def;
}

float XmlAttrFloat(const sdXMLnode* node, std::string_view name, float def) {
  sdXMLattr* a = XmlAttribute(node, name);
  return a ? XmlStrToFloat(a->Value) : def;
}

std::string XmlChildAttrText(const sdXMLnode* node, std::string_view rel, std::string_view name,
                             std::string_view def) {
  sdXMLnode* c = XmlChild(node, rel);
  // def is returned both when the child is absent and when it lacks the attribute.
  return c ? XmlAttrText(c, name, def) : std::string(def);
}

int XmlChildAttrInt(const sdXMLnode* node, std::string_view rel, std::string_view name, int def) {
  sdXMLnode* c = XmlChild(node, rel);
  return c ? XmlAttrInt(c, name, def) : def;
}

float XmlChildAttrFloat(const sdXMLnode* node, std::string_view rel, std::string_view name, float def) {
  sdXMLnode* c = XmlChild(node, rel);
  return c ? XmlAttrFloat(c, name, def) : def;
}

// ---- Conversions ----

static bool IsSpaceByte(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

int XmlStrToInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsSpaceByte(static_cast<unsigned char>(s[i]))) ++i;
  bool neg = false;
  // The sign comes before the base mark: "-$1F" reads as -31, "%101" as 5.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  uint32_t v = 0;
  unsigned base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i < s.size() && s[i] == '%') {
    base = 2;
    ++i;
  }
  for (; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    unsigned d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (base == 16 && LowerByte(c) >= 'a' && LowerByte(c) <= 'f') {
      d = LowerByte(c) - 'a' + 10;
    } else {
      // Parsing stops at the first non-digit, so "12abc" gives 12 and a string with no digits
      // gives 0.
      break;
    }
    if (d >= base) break;
    v = v * base + d;  // unsigned: wraps
  }
  // Negation is done in unsigned arithmetic and the result converted to int32_t, so "4294967295"
  // gives -1.
  if (neg) v = 0u - v;
  return static_cast<int32_t>(v);
}

float XmlStrToFloat(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsSpaceByte(static_cast<unsigned char>(s[i]))) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  auto digit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  size_t start = i;
  // intDigits counts integer digits after leading zeros, and fracLeadZeros the zeros before the
  // first non-zero fraction digit; both only feed the range estimate below.
  size_t intDigits = 0, fracLeadZeros = 0;
  bool intNonZero = false, fracNonZero = false;
  while (digit(i)) {
    if (s[i] != '0' || intNonZero) {
      intNonZero = true;
      ++intDigits;
    }
    ++i;
  }
  size_t mantDigits = i - start;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (digit(i)) {
      if (s[i] != '0') fracNonZero = true;
      if (!fracNonZero) ++fracLeadZeros;
      ++i;
      ++mantDigits;
    }
  }
  // Without a digit before or after the point (".", "e5", "abc"), the value is 0.
  if (mantDigits == 0) return 0.0f;
  long long exp10 = 0;
  size_t end = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t k = i + 1;
    bool eneg = false;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) eneg = s[k++] == '-';
    if (digit(k)) {
      while (digit(k)) {
        // Capping the accumulation keeps a long run of exponent digits from overflowing; any such
        // value is far out of range anyway.
        if (exp10 < 100000) exp10 = exp10 * 10 + (s[k] - '0');
        ++k;
      }
      if (eneg) exp10 = -exp10;
      end = k;
    }
  }
  // An all-zero mantissa gives a zero of the parsed sign whatever the exponent, so "-0e999" gives
  // -0.
  if (!intNonZero && !fracNonZero) return neg ? -0.0f : 0.0f;
  double d = 0;
  // from_chars reads from the first digit, without the sign, up to the end of the accepted
  // exponent; a dangling "e" is left out, so "1e" reads as 1.
  auto r = std::from_chars(s.data() + start, s.data() + end, d, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // On overflow or underflow, the decimal magnitude picks the result: "1e400" gives 1 + 400 =
    // 401, so infinity; "0.001e-400" gives -400 - 2 = -402, so 0.
    long long mag = intNonZero ? static_cast<long long>(intDigits) + exp10
                               : exp10 - static_cast<long long>(fracLeadZeros);
    d = mag > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (r.ec != std::errc()) {
    d = 0;
  }
  float f;
  // Doubles above the float range become infinity here instead of going through the cast, so
  // "3.5e38" gives infinity.
  if (d > std::numeric_limits<float>::max()) {
    f = std::numeric_limits<float>::infinity();
  } else {
    f = static_cast<float>(d);
  }
  return neg ? -f : f;
}

// ---- Line tag reader ----

std::string ReadTagLine(TStream& stream) {
  std::string line;
  while (stream.ReadLine(line)) {
    std::string t = Trim(line);
    if (t.empty()) continue;
    // Only a comment that opens and closes on one line is skipped; the lines of a comment spread
    // over several lines are returned.
    if (StartsWith(t, "<!--") && t.size() >= 7 && t.compare(t.size() - 3, 3, "-->") == 0) continue;
    // Closing tag lines are skipped, so callers see only opening and self-contained tags; "" means
    // the stream ended.
    if (StartsWith(t, "</") && t.back() == '>') continue;
    return t;
  }
  return std::string();
}

static bool IsTagLine(std::string_view line) {
  return line.size() >= 2 && line.front() == '<' && line.back() == '>';
}

std::string TagName(std::string_view line) {
  if (!IsTagLine(line)) return std::string();
  size_t sp = line.find(' ');
  size_t gt = line.find('>');
  // The name ends at the first space or '>', whichever comes first, and is lower-cased: "<Image
  // id=...>" gives "image".
  size_t end = (sp == std::string_view::npos || gt < sp) ? gt : sp;
  return Lower(line.substr(1, end - 1));
}

std::string TagAttr(std::string_view line, std::string_view name) {
  // The quick check for name is case-sensitive, while the key comparison below is not.
  if (line.find(name) == std::string_view::npos || !IsTagLine(line)) return std::string();
  // q is the line without its angle brackets; fields start after the first space, which ends the
  // tag name.
  std::string_view q = line.substr(1, line.size() - 2);
  size_t lastq = q.rfind('"');
  size_t sp = q.find(' ');
  if (sp == std::string_view::npos) return std::string();
  size_t start = sp + 1;
  for (;;) {
    // The next field boundary is searched from the character after the
    // field's first one, so two spaces in a row make the following key
    // begin with a space (and no longer match).
    size_t next = q.find(' ', start + 1);
    std::string_view text;
    if (next != std::string_view::npos) {
      size_t len = next - start;
      // Dropping the field's last character removes a closing quote. Example: for <image id="bg"
      // file="a.png">, the first field gives the text id="bg and the last one file="a.png.
      if (len > 0) text = q.substr(start, len - 1);
    } else if (lastq != std::string_view::npos && lastq >= start) {
      // The last field runs up to the last double quote; when that quote
      // lies before the field, the field is empty.
      text = q.substr(start, lastq - start);
    }
    size_t eq = text.find('=');
    if (eq != std::string_view::npos) {
      std::string_view key = text.substr(0, eq);
      // Skipping two characters after '=' passes the '=' and the opening quote, so the key id
      // yields bg; a field too short for that yields an empty value.
      std::string_view val = eq + 2 <= text.size() ? text.substr(eq + 2) : std::string_view();
      if (EqualsNoCase(key, name)) return std::string(val);
    }
    if (next == std::string_view::npos) break;
    start = next + 1;
  }
  return std::string();
}

}  // namespace velmora
