/*
 * Answers requests for service values by asking the platform configuration first and falling back
 * on the constants below. The configuration is read again on each call, so a value set later is
 * seen by the next caller. The test devices alone are turned from one string into a list.
 */
#include "main/service_values.h"

#include <sstream>
#include <string>

#include "zv/platform.h"

namespace {

const char kDefaultApplicationKey[] = "Qm7tVx2Lp9Rk";
const char kDefaultDeviceHashSalt[] = "q8Rb!t2Lw0Kx9";
const char kDefaultBannerPublisherId[] = "6c70ed7c622fc24";
const char kDefaultInterstitialPublisherId[] = "bee8eca99160f55";
// The simulator's marker, then the maker's test devices (some listed twice).
const char kDefaultTestDevices[] =
    "Simulator,"
    "a88ed7f8d0bc948eb65480b6808f91d6e991af60,458e806772fb8b157252bae61623d13d3cfeae6b,"
    "c4c505caef2dc04ae3fbb0d8eb88d7a112cb270a,0002b3e8091e9d7a438cfc1781dfb5f3028a4710,"
    "e6673884aa5b0bb1062531cf75f140720f19e51b,27ed74064491ae7d53c75f0488b3d1a778e4ff27,"
    "8e703c65852b6adc99b1608ca616cb743ad1a1cb,5ba2b32a4437081cf6f00787485e62e2f63cc2b9,"
    "8630a597e81560eddc9180eb6f0a50655543aadb,144ae7adfa0dcde1e445d1ec45cccb70470bf026,"
    "1636183e086d8ffa45528eae2d6ebb086cabe329,a88ed7f8d0bc948eb65480b6808f91d6e991af60,"
    "27ed74064491ae7d53c75f0488b3d1a778e4ff27";

}  // namespace

// The entry is named by the platform's own constant, where the other values use literal names.
QL51::str ServiceApplicationKey() {
  return QL51::TPlatform::GetConfig(QL51::TPlatform::kEncryptionKey, kDefaultApplicationKey);
}

QL51::str ServiceAdBannerPublisherId() {
  return QL51::TPlatform::GetConfig("admobbannerid", kDefaultBannerPublisherId);
}

QL51::str ServiceAdInterstitialPublisherId() {
  return QL51::TPlatform::GetConfig("admobinterstitialid", kDefaultInterstitialPublisherId);
}

// Splits at commas and drops empty pieces, so "a,,b" gives two devices. Spaces around a name stay
// part of it, and a device listed twice appears twice in the result.
std::vector<QL51::str> ServiceAdTestDevices() {
  std::vector<QL51::str> devices;
  std::istringstream list(QL51::TPlatform::GetConfig("admobtestdevices", kDefaultTestDevices).get_utf8());
  for (std::string device; std::getline(list, device, ',');) {
    if (!device.empty()) devices.push_back(device.c_str());
  }
  return devices;
}

QL51::str ServiceDeviceHashSalt() { return QL51::TPlatform::GetConfig("devicehashsalt", kDefaultDeviceHashSalt); }
