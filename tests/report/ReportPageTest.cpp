// The report page: well-formed HTML, self-contained (nothing fetched from
// anywhere), every name escaped, the chosen child's page first.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>

#include "RecordLines.h"
#include "URecordReader.h"
#include "UReport.h"

namespace {

// Names the elements that HTML leaves without a closing tag, so that CheckWellFormed does not wait
// for one. Another such element in the page must be added here or be written with a closing slash,
// or the check reports it as never closed.
bool IsVoid(const std::string& tag) { return tag == "meta" || tag == "br" || tag == "hr" || tag == "img"; }

// Checks that every element is closed in order, every attribute quoted, every
// '&' an entity, and collects the ids and the link targets. Returns the first
// fault, or "".
std::string CheckWellFormed(const std::string& page, std::vector<std::string>& ids,
                            std::vector<std::string>& links) {
  // A stack with the innermost open element last. A closing tag must match the last one, so a b
  // opened inside a p and still open when the p closes is reported as "</p> closes b".
  std::vector<std::string> open;
  for (std::size_t at = 0; at < page.size(); ++at) {
    if (page[at] == '&') {
      // Just these five spellings count as entities; any other, even one valid in HTML such as a
      // named space, is reported as a bare '&'.
      static const char* kEntities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"};
      bool known = false;
      for (const char* entity : kEntities) known = known || page.compare(at, std::strlen(entity), entity) == 0;
      if (!known) return "a bare '&' at " + std::to_string(at);
    }
    if (page[at] != '<') continue;
    const std::size_t end = page.find('>', at);
    if (end == std::string::npos) return "a tag never ended at " + std::to_string(at);
    if (page.compare(at, 2, "<!") == 0) {
      at = end;
      continue;
    }
    if (page[at + 1] == '/') {
      const std::string tag = page.substr(at + 2, end - at - 2);
      if (open.empty() || open.back() != tag) return "</" + tag + "> closes " + (open.empty() ? "nothing" : open.back());
      open.pop_back();
      at = end;
      continue;
    }
    std::size_t name = at + 1;
    while (name < end && std::isalnum(static_cast<unsigned char>(page[name]))) ++name;
    const std::string tag = page.substr(at + 1, name - at - 1);
    // Attributes: name="value", with '>' allowed inside the quotes.
    std::size_t pos = name;
    // Steps from one quoted value to the next instead of trusting the first '>' found above, since
    // that one may stand inside a value.
    for (;;) {
      while (page[pos] == ' ') ++pos;
      if (page[pos] == '>' || page.compare(pos, 2, "/>") == 0) break;
      const std::size_t equals = page.find('=', pos);
      if (equals == std::string::npos || page[equals + 1] != '"') return "an unquoted attribute in <" + tag + ">";
      const std::string attribute = page.substr(pos, equals - pos);
      const std::size_t close = page.find('"', equals + 2);
      const std::string value = page.substr(equals + 2, close - equals - 2);
      if (attribute == "id") ids.push_back(value);
      if (attribute == "href") links.push_back(value);
      // A name without a value runs on to the next '=' in the page and so swallows the start of a
      // later tag; the '<' or the space in it gives it away.
      if (attribute.find_first_of("<&\"' ") != std::string::npos) return "a broken attribute in <" + tag + ">";
      pos = close + 1;
    }
    const bool selfClosed = page[pos] == '/';
    at = page.find('>', pos);
    // Style rules are not markup, so the scan jumps to the character before the closing style tag.
    // The loop's ++at then lands on its '<', and the tag closes the element pushed below.
    if (tag == "style") at = page.find("</style>", at) - 1;
    if (!selfClosed && !IsVoid(tag)) open.push_back(tag);
  }
  return open.empty() ? "" : "<" + open.back() + "> never closed";
}

// The lead byte gives the length, and each byte after it must have the form 10xxxxxx. For é, 0xC3
// >> 5 is 6, so two bytes, and 0xA9 & 0xC0 is 0x80; 0xFF fits no length and fails.
bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// Gives each name four answers on four days, wrong and right in turn, the last in range 1000. The
// serial runs on over all names, so no two lines share an id.
TRecordSet Record(const std::vector<std::string>& names) {
  std::string text;
  int serial = 0;
  for (const std::string& name : names) {
    for (int i = 0; i < 4; ++i) {
      TLine line;
      line.Id = "d1-" + std::to_string(++serial);
      line.Name = name;
      line.Time = "2026-12-" + std::to_string(10 + i) + "T09:15:02+07:00";
      line.First = 3 + i;
      line.Right = i % 2;
      line.Typed = i % 2 ? std::to_string(line.First * line.Second) : "1";
      line.Range = i == 3 ? 1000 : 10;
      text += Csv(line);
    }
  }
  TRecordSet set;
  ReadRecordText(WithHeader(text), set);
  return set;
}

// Markup with both kinds of quote and an '&', a two-byte letter, two bytes that are not UTF-8
// (0xC3 needs a continuation byte, not 'N'), and a comma and a line break inside a CSV field.
const std::vector<std::string> kHostileNames = {"Budi", "<script>alert('x')</script> & \"Co\"", "Aurélia",
                                                "Bad\xFF\xC3Name", "Rina,\n3B"};

TEST(ReportPageTest, PageIsWellFormedSelfContainedAndEscapesEveryName) {
  struct TCase {
    const char* What;
    std::vector<std::string> Names;
  };
  const TCase cases[] = {{"no answers", {}}, {"hostile names", kHostileNames}};
  for (const TCase& c : cases) {
    TReportOptions options;
    options.Today = "2026-12-16";
    options.RecordPlace = "/home/<guru>/RIWAYAT.CSV";
    const std::string page = MakeReport(Record(c.Names), options);
    std::vector<std::string> ids, links;
    EXPECT_EQ(CheckWellFormed(page, ids, links), "") << c.What;
    EXPECT_TRUE(IsUtf8(page)) << c.What;
    // The whole page is searched, visible text and style included, so even a "//" in a style
    // comment fails.
    for (const char* outside : {"src=", "url(", "<script", "http:", "https:", "@import", "<link", "<img", "//"})
      EXPECT_EQ(page.find(outside), std::string::npos) << c.What << ": " << outside;
    const std::set<std::string> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size()) << c.What;
    // A link must be '#' and an id collected from the same page; the ASSERT guards link[0].
    for (const std::string& link : links) {
      ASSERT_FALSE(link.empty());
      EXPECT_EQ(link[0], '#') << c.What;
      EXPECT_TRUE(unique.count(link.substr(1))) << c.What << ": " << link;
    }
    // Five names give ten links, and the page without answers none.
    EXPECT_EQ(links.size(), 2 * c.Names.size()) << c.What << ": a link to each child and one back from each";
    EXPECT_NE(page.find("&lt;guru&gt;"), std::string::npos) << c.What;
  }
  const std::string page = MakeReport(Record(kHostileNames), {});
  EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;Co&quot;"), std::string::npos);
  EXPECT_NE(page.find("Aurélia"), std::string::npos);
  // Each bad byte becomes a replacement character of its own (EF BF BD), so there are two between
  // "Bad" and "Name".
  EXPECT_NE(page.find("Bad\xEF\xBF\xBD\xEF\xBF\xBDName"), std::string::npos);
}

TEST(ReportPageTest, ChosenChildComesFirstWithTheClassPageOneClickAway) {
  const TRecordSet record = Record({"Ayu", "Budi", "Citra"});
  const auto firstSection = [](const std::string& page) {
    const std::size_t at = page.find("<section");
    return page.substr(at, page.find("</section>", at) - at);
  };
  TReportOptions options;
  // Written in lower case to show that the choice ignores case. Budi moves to the front but keeps
  // the id of his place among the three, anak-2.
  options.FirstChild = "budi";
  const std::string chosen = firstSection(MakeReport(record, options));
  EXPECT_NE(chosen.find("id=\"anak-2\""), std::string::npos);
  EXPECT_NE(chosen.find("<h2>Budi</h2>"), std::string::npos);
  EXPECT_NE(chosen.find("href=\"#kelas\""), std::string::npos);

  options.FirstChild = "Tono";  // not in the record: the class page first
  EXPECT_NE(firstSection(MakeReport(record, options)).find("id=\"kelas\""), std::string::npos);
}

}  // namespace
