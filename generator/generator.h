// SPDX-License-Identifier: MIT
#pragma once

// Everything the search-box generator offers, for the fronts that use it all.
#include "generator/commands.h"
#include "generator/errors.h"
#include "generator/gb18030.h"
#include "generator/geometry.h"
#include "generator/hot_words.h"
#include "generator/integers.h"
#include "generator/json_texts.h"
#include "generator/line_list.h"
#include "generator/page.h"
#include "generator/preview_file.h"
#include "generator/search_box.h"
#include "generator/settings.h"
#include "generator/shop_address.h"
