// The values this build ships with for the services it talks to, in one
// place: the application key and the ad network account (its two publisher
// ids and the devices that are given test ads). The bundle's start-up
// settings replace each ("encryptionkey", "admobbannerid",
// "admobinterstitialid", "admobtestdevices" as a comma-separated list), so
// none is fixed in the program.
#pragma once

#include <vector>

#include "zv/str.h"

QL51::str ServiceApplicationKey();
QL51::str ServiceAdBannerPublisherId();
QL51::str ServiceAdInterstitialPublisherId();
std::vector<QL51::str> ServiceAdTestDevices();
