#pragma once
// Start-up's side of the document library: the one content base of the run and
// its document history.
#include <memory>

namespace outside {
class ContentBase;
class HistoryList;
} // namespace outside

// Creates the content base, which finds its own data. Raises the library's numbered
// error (with its French description) when the base is missing or unreadable.
std::shared_ptr<outside::ContentBase> CreateContentBase();

// The base's document history, asked once.
std::shared_ptr<outside::HistoryList>
ContentBaseHistory(const std::shared_ptr<outside::ContentBase>& base);
