#include <tinyxml.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "zv/tinyxml_loader.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/platform.h"
#include "zv/simple_http.h"

namespace QL51 {

namespace {

// The maker's web host, when "site" names none.
const char* const kDefaultSite = "www.zorvanite.com";
const unsigned long kMaxPostBytes = 65536;
const unsigned kPollMs = 50;
// The program's end waits this long for each request, not the HTTP
// client's 15 s: a server that does not answer in time is given up, and
// the records, which stay in their file, go at a later end.
const unsigned kEndWaitMs = 1000;

str ServerUrl(const char* path) {
  std::string site = TPlatform::GetConfig("site", kDefaultSite).get_utf8();
  if (site.find("://") == std::string::npos) site = "http://" + site;
  while (!site.empty() && site.back() == '/') site.pop_back();
  return str((site + path).c_str());
}

// False when the request is still running after kEndWaitMs of real time
// (the program's clock may be a test's virtual one, which stands still
// while nothing is drawn); it is given up with the client.
bool WaitFor(TSimpleHttp& http) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEndWaitMs);
  while (http.GetStatus() == TSimpleHttp::kRunning) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    TPlatform::Sleep(kPollMs);
  }
  return true;
}

int TodayAsNumber() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace

bool IsPostMetricsDisabledByPostSettings() {
  if (!TFile::Exists("user:postsettings.xml")) return false;
  TiXmlDocument settings;
  if (!zvLoadXmlFile(settings, "user:postsettings.xml")) return false;
  const TiXmlElement* disable = settings.RootElement()->FirstChildElement("disablepostmetrics");
  if (!disable) return false;
  const char* until = disable->Attribute("until");
  if (!until) return false;
  const int u = str(until).to_int();
  if (u < 0) return true;
  return u > 0 && u > TodayAsNumber();
}

bool IsPostMetricsEnabled(bool fetchSettings) {
  if (!TPlatform::IsEnabled(TPlatform::kPostMetrics) || IsPostMetricsDisabledByPostSettings()) return false;
  if (!fetchSettings) return true;
  const str gameName = TPlatform::GetConfig(TPlatform::kGameName, str());
  const str query = TPlatform::GetConfig("postsettingsparam", str::getFormatted("?game=%s", gameName));
  TSimpleHttp http;
  http.Init(ServerUrl("/servlet/postSettings") + query, false, "user:postsettings.xml");
  http.DoRequest(1);
  if (!WaitFor(http)) {
    // The exit statistics would go to the same silent server.
    zvWriteWarning(str::getFormatted("the exit-statistics server has not answered within %u ms; nothing is sent now",
                                     kEndWaitMs));
    return false;
  }
  return !IsPostMetricsDisabledByPostSettings();
}

void PostMetrics() {
  TFile file;
  if (!file.Open("user:metrics.txt", eFileModeRead)) return;
  std::vector<char> data(kMaxPostBytes + 1, '\0');
  const unsigned long read = file.Read(data.data(), kMaxPostBytes);
  file.Close();
  if (read == 0) return;
  data[read] = '\0';

  const str game = TPlatform::GetConfig(TPlatform::kZVGameHandle, str());
  const str version = TPlatform::GetConfig(TPlatform::kGameVersion, str());
  const str variant = "macintosh";
  const str portal = TPlatform::GetConfig("portalname", str());
  const str guid = TPlatform::GetConfig("postmetricsid", TPlatform::GetConfig(TPlatform::kComputerId, str()));

  TSimpleHttp http;
  http.Init(ServerUrl("/servlet/exitStats"), true, str());
  http.AddArg("game", game);
  http.AddArg("game_version", version);
  http.AddArg("game_variant", variant);
  http.AddArg("portalname", portal);
  http.AddArg("guid", guid);
  http.AddArg("game_data", str(data.data()));
  zvWriteDbg(str::getFormatted(
      "PostMetrics{ game = '%s', game_version = '%s', game_variant = '%s', portalname = '%s', guid = '%s' }", game,
      version, variant, portal, guid));
  http.DoRequest(1);
  if (!WaitFor(http)) {
    zvWriteWarning(str::getFormatted("the exit statistics were not taken within %u ms; they are sent at a later end",
                                     kEndWaitMs));
  }
}

}  // namespace QL51
