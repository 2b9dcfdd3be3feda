// WebDAV through libcurl: PUT writes a file whole, PROPFIND (depth 1) lists
// the folder, GET reads a file. Every request carries the account (basic
// authentication sent at once, never after a challenge), so that a server's
// refusal is an answer of its own and not a login prompt.
#include "WebDavFolder.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// Any connection that cannot be made within this, or that moves fewer than a
// byte a second for the stall time, fails, so that nothing hangs.
constexpr long kConnectSeconds = 10;
constexpr long kStallSeconds = 30;

// libcurl's global set-up must not run twice at the same time, so call_once makes folders opened
// on several threads wait for the first one to finish it.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using TCurl = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using THeaders = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// libcurl's write callback: it may run many times for one answer, each time with the next piece,
// which is not zero-terminated. The return value must equal the bytes delivered, as any other
// number makes libcurl end the transfer with a write error.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

// A name percent-encoded for a URL's last segment.
std::string EncodedName(CURL* curl, const std::string& name) {
  // Escaping also turns a slash into %2F, so the name stays one segment: "a b.csv" becomes
  // "a%20b.csv". The result belongs to libcurl and goes back through curl_free after it is copied.
  char* encoded = curl_easy_escape(curl, name.data(), static_cast<int>(name.size()));
  if (!encoded) throw EOutOfMemory();
  std::string text = encoded;
  curl_free(encoded);
  return text;
}

std::string Decoded(CURL* curl, std::string_view text) {
  int length = 0;
  // The length comes back separately because decoded text may hold a zero byte, at which a plain C
  // string would end.
  char* decoded = curl_easy_unescape(curl, text.data(), static_cast<int>(text.size()), &length);
  if (!decoded) throw EOutOfMemory();
  std::string plain(decoded, static_cast<std::size_t>(length));
  curl_free(decoded);
  return plain;
}

// The local name of an XML tag's name ("D:href" → "href").
std::string_view LocalName(std::string_view tag) {
  const std::size_t colon = tag.find(':');
  return colon == std::string_view::npos ? tag : tag.substr(colon + 1);
}

// Replaces the five named XML entities with their characters. In "a&amp;b" the & is at 1 and the
// semicolon at 5, so the entity is "amp"; i is set to 5, the loop steps to 6, and the result is
// "a&b". An & with no semicolon after it ends the text there.
std::string XmlText(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      plain += text[i];
      continue;
    }
    const std::size_t end = text.find(';', i);
    if (end == std::string_view::npos) break;
    const std::string_view entity = text.substr(i + 1, end - i - 1);
    if (entity == "amp") plain += '&';
    else if (entity == "lt") plain += '<';
    else if (entity == "gt") plain += '>';
    else if (entity == "quot") plain += '"';
    else if (entity == "apos") plain += '\'';
    i = end;
  }
  return plain;
}

// The entries of a PROPFIND answer (a multistatus): each response's href,
// last change and whether it is a collection.
struct TDavEntry {
  std::string Href;
  std::string LastModified;
  bool Collection = false;
};

// Walks the answer from tag to tag in one pass, without building a tree. Tags are matched by local
// name because the server chooses its own namespace prefix. textStart marks the character after
// the previous tag, so at a closing tag the text runs from there to pos: in
// "<D:href>/c/a.csv</D:href>" it runs from 8 to 16, giving "/c/a.csv". A tag cut off before its
// ">" ends the scan, and the entries found so far are returned.
std::vector<TDavEntry> ParseMultistatus(std::string_view xml) {
  std::vector<TDavEntry> entries;
  TDavEntry* current = nullptr;
  std::size_t textStart = 0;
  for (std::size_t pos = xml.find('<'); pos != std::string_view::npos; pos = xml.find('<', pos)) {
    const std::size_t end = xml.find('>', pos);
    if (end == std::string_view::npos) break;
    std::string_view tag = xml.substr(pos + 1, end - pos - 1);
    const bool closing = !tag.empty() && tag.front() == '/';
    const bool empty = !tag.empty() && tag.back() == '/';
    if (closing) tag.remove_prefix(1);
    // The slash of a self-closed tag must go before the name is compared, or "<D:collection/>"
    // would give "collection/" and its folder would pass for a file.
    if (empty) tag.remove_suffix(1);
    // Attributes are cut off before the prefix is looked for, since they can hold colons too, as
    // in xmlns="DAV:".
    const std::string_view name = LocalName(tag.substr(0, tag.find_first_of(" \t\r\n")));
    // Growing the vector may move its entries, but current is set anew to the entry just added, so
    // no pointer to an older place is used. Outside a response it is null, and the tags there are
    // passed over.
    if (!closing && name == "response") current = &entries.emplace_back();
    else if (closing && name == "response") current = nullptr;
    else if (current && !closing && name == "collection") current->Collection = true;
    else if (current && closing && name == "href") current->Href = XmlText(xml.substr(textStart, pos - textStart));
    else if (current && closing && name == "getlastmodified")
      current->LastModified = XmlText(xml.substr(textStart, pos - textStart));
    textStart = end + 1;
    pos = end + 1;
  }
  return entries;
}

class TWebDavFolder final : public TClassFolder {
 public:
  TWebDavFolder(std::string address, std::string account)
      : FPlace(std::move(address)), Account(std::move(account)) {
    InitialiseCurlOnce();
    Folder = FPlace;
    // Names are appended straight to Folder, so it must end in a slash; FPlace keeps the address
    // as given for Place(). The address must not be empty, because back() needs a character.
    if (Folder.back() != '/') Folder += '/';
  }

  void Put(const std::string& name, std::string_view bytes) override {
    std::string body;
    TCurl curl = NewRequest(name, "PUT", body);
    // Sending a body through POSTFIELDS makes libcurl label it as form data unless a Content-Type
    // is given here. The list must live until Perform returns, as libcurl keeps only a pointer to
    // it.
    THeaders headers(curl_slist_append(nullptr, "Content-Type: text/csv; charset=utf-8"), &curl_slist_free_all);
    // A header with nothing after the colon removes the one libcurl would send itself, so a larger
    // upload does not pause for a "100 Continue" answer. release() gives up the list before
    // reset() takes it back, so the list is not freed in between.
    headers.reset(curl_slist_append(headers.release(), "Expect:"));
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    // libcurl does not copy these bytes, so the caller's data must stay valid until Perform
    // returns. The size is set explicitly because a string_view need not end in a zero.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, bytes.data());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    Perform(curl.get(), "PUT", name);
  }

  std::vector<TFolderFile> List() override {
    std::string body;
    TCurl curl = NewRequest("", "PROPFIND", body);
    static const char request[] =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:getlastmodified/><D:resourcetype/></D:prop></D:propfind>";
    THeaders headers(curl_slist_append(nullptr, "Depth: 1"), &curl_slist_free_all);
    headers.reset(curl_slist_append(headers.release(), "Content-Type: application/xml; charset=utf-8"));
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, request);
    // The size leaves out the array's terminating zero, which is not part of the XML.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sizeof request - 1));
    Perform(curl.get(), "PROPFIND", "");
    std::vector<TFolderFile> files;
    for (const TDavEntry& entry : ParseMultistatus(body)) {
      // A depth 1 answer lists the folder itself beside its contents, so collections and addresses
      // ending in a slash are left out.
      if (entry.Collection || entry.Href.empty() || entry.Href.back() == '/') continue;
      TFolderFile file;
      // The href may be a full address or only a path; the part after the last slash is the name
      // in both. It is cut before decoding, so that a %2F within a name is not taken for a
      // separator.
      file.Name = Decoded(curl.get(), entry.Href.substr(entry.Href.rfind('/') + 1));
      if (!entry.LastModified.empty()) {
        // curl_getdate gives -1 for a date it cannot read; Modified then stays 0, not known.
        const time_t modified = curl_getdate(entry.LastModified.c_str(), nullptr);
        if (modified > 0) file.Modified = modified;
      }
      files.push_back(std::move(file));
    }
    return files;
  }

  std::string Get(const std::string& name) override {
    std::string body;
    TCurl curl = NewRequest(name, "GET", body);
    Perform(curl.get(), "GET", name);
    return body;
  }

  bool TryGet(const std::string& name, std::string& content) override {
    std::string body;
    TCurl curl = NewRequest(name, "GET", body);
    // Only a 404 gives false; other failures throw. In both cases content is left as it was.
    if (!Perform(curl.get(), "GET", name, true)) return false;
    content = std::move(body);
    return true;
  }

  std::string LocalPath(const std::string&) const override { return {}; }
  const std::string& Place() const override { return FPlace; }

 private:
  // Prepares what all requests share; an empty name addresses the folder itself. The answer is
  // written into body during Perform, so body must outlive the transfer. libcurl copies the
  // address and account strings, so url may go when this returns.
  TCurl NewRequest(const std::string& name, const char* method, std::string& body) const {
    TCurl curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) throw Exception("Cannot start a request to " + FPlace + ".");
    const std::string url = Folder + (name.empty() ? "" : EncodedName(curl.get(), name));
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(curl.get(), CURLOPT_USERPWD, Account.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    return curl;
  }

  // False for a file that is not there when missingAllowed (404).
  bool Perform(CURL* curl, const char* method, const std::string& name, bool missingAllowed = false) const {
    // libcurl fills this buffer only when it has details to add; if it stays empty, the general
    // text for the result code is used.
    char error[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const std::string what = std::string(method) + " " + Folder + name;
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK)
      throw Exception(what + ": " + (error[0] ? error : curl_easy_strerror(result)));
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The account's refusal is sorted out before the general range check, so that callers can tell
    // it from a failure worth retrying. The 207 that answers a PROPFIND lies within 200 to 299;
    // redirects are not followed, so a 301 is raised as an error.
    if (status == 401 || status == 403)
      throw EClassRefused(what + ": the server refused the account (HTTP " + std::to_string(status) + ")");
    if (status == 404 && missingAllowed) return false;
    if (status < 200 || status > 299)
      throw Exception(what + ": the server answered HTTP " + std::to_string(status));
    return true;
  }

  std::string FPlace;
  std::string Folder;
  std::string Account;
};

}  // namespace

std::unique_ptr<TClassFolder> OpenWebDavFolder(const std::string& address, const std::string& account) {
  return std::make_unique<TWebDavFolder>(address, account);
}
