#pragma once
// The sample base for the entries that read a content base: the one the build made (the
// tests name it in TALMORA_SAMPLE_DB), else one built here once.
#include "outside/library/basedata.h"

namespace fuzz {

outside::BasePtr sampleBase(const char* target);

} // namespace fuzz
