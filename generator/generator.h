#pragma once

// Everything the search-box generator offers, for the fronts that use it all.
#include "generator/errors.h"
#include "generator/hot_words.h"
#include "generator/line_list.h"
#include "generator/preview.h"
#include "generator/search_box.h"
#include "generator/settings.h"
