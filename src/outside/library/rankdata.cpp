#include "outside/library/rankdata.h"

namespace outside {

void writeRankData(sql::Database&) {}

} // namespace outside
