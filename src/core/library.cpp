/*
 * Creates the run's content base and asks its history, answering nullptr for a null base.
 */
#include "core/library.h"

#include "outside/library/contentbase.h"
#include "outside/library/history.h"

std::shared_ptr<outside::ContentBase> CreateContentBase() {
    return std::make_shared<outside::ContentBase>();
}

std::shared_ptr<outside::HistoryList>
ContentBaseHistory(const std::shared_ptr<outside::ContentBase>& base) {
    return base ? base->History() : nullptr;
}
