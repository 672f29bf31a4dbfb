// The base address of the game's server (a URL ending in "/"), chosen by the
// configuration "servertype": "SERVER_PROD" reads "prodserver",
// "SERVER_STAGE" "stageserver", "SERVER_DEV" "devserver". The server
// connector reads "prodserver" for any other type too; the content updater
// then has no server at all.
#pragma once

#include "zv/str.h"

enum class EUnknownServerType { kUseProduction, kNoServer };

QL51::str ServerBaseFromConfig(EUnknownServerType unknown);
