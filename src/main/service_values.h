// The values this build ships with for the services it talks to, in one
// place: the application key, the ad network account (its two publisher
// ids and the devices that are given test ads) and the salt of the device
// hash the game's server knows devices by. The bundle's start-up settings
// replace each ("encryptionkey", "admobbannerid", "admobinterstitialid",
// "admobtestdevices" as a comma-separated list, "devicehashsalt"), so none
// is fixed in the program.
#pragma once

#include <vector>

#include "zv/str.h"

QL51::str ServiceApplicationKey();
QL51::str ServiceAdBannerPublisherId();
QL51::str ServiceAdInterstitialPublisherId();
std::vector<QL51::str> ServiceAdTestDevices();
// 13 characters; the server relies on this exact value.
QL51::str ServiceDeviceHashSalt();
