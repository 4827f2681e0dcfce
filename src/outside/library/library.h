#pragma once
// The whole document library: include this to use the content base and its objects.
#include "outside/library/approxforms.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/errors.h"
#include "outside/library/history.h"
#include "outside/library/htmlpage.h"
#include "outside/library/htmltext.h"
#include "outside/library/pending.h"
#include "outside/library/search.h"
#include "outside/library/topicstore.h"
#include "outside/library/types.h"
