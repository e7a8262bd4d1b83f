// SPDX-License-Identifier: MIT
#pragma once

#include <istream>
#include <ostream>

#include "cli/arguments.h"

namespace chazhaolan::cli {

// The run of many designs (Options::manyDesigns()): each design's inputs,
// then each of its commands' texts, design after design in the order given,
// either as files in the output folder or as one JSON line a design on
// `out`. A design that fails is reported on `err` with its name and the
// message one run would give, and the others go on. JSON lines of designs
// come from `in`. Returns the exit status: kExitFailure when any design
// failed. Throws UsageError for a wrong call, before any design is made.
int runManyDesigns(const Options &options, std::istream &in, std::ostream &out, std::ostream &err);

} // namespace chazhaolan::cli
