// Typed formatting for str (templates of str::getFormatted and str::format).
#pragma once
