-- Content base of CD-Talmora (talmora.db), format talmora-content/11.
-- Written once by outside::BaseWriter, opened read-only by outside::ContentBase.
-- Every text key used for ordering or prefix search is folded by outside::foldText
-- (lower case, accents removed, oe/ae ligatures spelt out, blanks collapsed).

PRAGMA user_version = 11;

CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
-- 'format' = 'talmora-content/11', 'title', 'dico_folder' (default of the machine "Index"
-- setting, relative to the data folder), 'disc_label_N', 'sum_seed' (the base's own value
-- every checksum below starts from, outside/library/checksum.h: a row or piece of another
-- base, or read in another's place, fails its sum), ...

CREATE TABLE document(
  id         INTEGER PRIMARY KEY CHECK (id BETWEEN 0 AND 524287), -- fits a document address
  type       INTEGER NOT NULL CHECK (type BETWEEN 0 AND 53),
  title      TEXT NOT NULL,
  part0      TEXT,                       -- TextPart(0); NULL means the title
  part1      TEXT,                       -- TextPart(1); NULL means ''
  credit     TEXT NOT NULL DEFAULT '',   -- CreditLine
  word_count INTEGER NOT NULL DEFAULT 0, -- WordCount
  value0     INTEGER NOT NULL DEFAULT 0 CHECK (value0 BETWEEN -32768 AND 32767), -- Value(0)
  sort_key   TEXT NOT NULL,              -- folded title (authors: "surname first name")
  grp        TEXT                        -- full-text group letter; NULL = by type
);
CREATE INDEX document_by_type ON document(type, sort_key);
CREATE INDEX document_by_key ON document(sort_key);

CREATE TABLE child(                      -- Children (ordered by pos) and Parents (ordered by rank)
  parent_id INTEGER NOT NULL REFERENCES document(id),
  pos       INTEGER NOT NULL,            -- 0 = the sources document of an article / type-13 picture
  child_id  INTEGER NOT NULL REFERENCES document(id),
  rank      INTEGER NOT NULL DEFAULT 0,  -- 0 = the child's first parent
  PRIMARY KEY (parent_id, pos)) WITHOUT ROWID;
CREATE INDEX child_by_child ON child(child_id, rank);

CREATE TABLE link(                       -- Links, ordered
  from_id  INTEGER NOT NULL REFERENCES document(id),
  pos      INTEGER NOT NULL,
  to_id    INTEGER NOT NULL REFERENCES document(id),
  context  INTEGER NOT NULL DEFAULT -1,  -- ItemContext: a part, a region code, a frame
  category TEXT,                         -- authoring only
  PRIMARY KEY (from_id, pos)) WITHOUT ROWID;

CREATE TABLE media(                      -- Media(role) / HasMedia(role)
  id      INTEGER PRIMARY KEY CHECK (id = doc_id * 16 + role), -- the item of a role is
                                         -- found by its id, with no index of its own
  doc_id  INTEGER NOT NULL REFERENCES document(id),
  role    INTEGER NOT NULL CHECK (role BETWEEN 1 AND 9),
  kind    INTEGER NOT NULL,              -- 1 list holder, 2/3 picture, 4 Flash, 6 video, 7 sound,
                                         -- 8 other, 9 Shockwave, 10 lab page
  disc    INTEGER NOT NULL DEFAULT 0 CHECK (disc BETWEEN 0 AND 6),  -- 0 = beside the base
  file    TEXT,                          -- relative to the disc root; NULL = HasFile False
  picture TEXT,                          -- relative image used by Picture
  list_of INTEGER REFERENCES media(id)); -- share another item's hotspot list

CREATE TABLE hotspot(                    -- MediaItem.List: DocumentList + HotspotList
  media_id INTEGER NOT NULL REFERENCES media(id),
  pos      INTEGER NOT NULL,             -- list order; article: ascending anchor position
  doc_id   INTEGER NOT NULL REFERENCES document(id),
  local_id INTEGER NOT NULL,             -- IndexOf key (anchor part; Flash hotspot id)
  anchor   INTEGER NOT NULL DEFAULT 0,   -- GetAnchor part in the host document
  context  INTEGER NOT NULL DEFAULT -1,  -- ItemContext
  title    TEXT,                         -- entry title when it differs from the document's
  l INTEGER, t INTEGER, r INTEGER, b INTEGER,   -- GetRect, in movie units
  PRIMARY KEY (media_id, pos)) WITHOUT ROWID;
CREATE INDEX hotspot_by_local ON hotspot(media_id, local_id);

CREATE TABLE topic(                      -- the viewer's topics, each stored once, packed
  doc_id  INTEGER NOT NULL REFERENCES document(id),
  kind    INTEGER NOT NULL CHECK (kind BETWEEN 0 AND 2),  -- 0 text, 1 summary, 2 notes
  heading BLOB,                          -- packed HTML of the non-scrolling region; NULL = none;
                                         -- TEXT: the HTML itself, when packing does not shrink it;
                                         -- '': the document's title as <h1> (titleHeading)
  body    BLOB NOT NULL,                 -- packed HTML subset with <a name> anchors and <a href> hotspots
  plain   BLOB,                          -- packed plain text when it is not the body's own text
                                         -- (plainTextOfHtml); NULL = derived from the body
  PRIMARY KEY (doc_id, kind));
-- A rowid table: its rows of a few kilobytes stay in their leaf pages, where an index
-- b-tree (WITHOUT ROWID) would spill most of each into a half-empty overflow page.
-- The writer appends the rows in an order that fills each page before the next.
-- Packed = a zstd frame of the UTF-8 text without its magic number
-- (outside/library/packedtext.h).

CREATE TABLE topic_dictionary(           -- what the topics are packed against; none = alone
  id   INTEGER PRIMARY KEY,              -- zstd's dictionary id, named by each frame using it
  data BLOB NOT NULL);

CREATE TABLE anchor(                     -- (document, part) -> character offset in the plain
  block   INTEGER PRIMARY KEY,           -- text of the part's topic, for the documents whose
  anchors BLOB NOT NULL,                 -- id / 32 is block, packed (outside/library/packedrows.h);
  sum     INTEGER NOT NULL);             -- a row for every block up to the last document's,
                                         -- empty when none has anchors; sum of anchors, from
                                         -- the block's number

-- Full text (outside/library/wordindex.h): each word of the documents' folded titles and
-- texts (every topic, in kind order, as one body) as SQLite's unicode61 tokenizer cuts it,
-- with its postings (the documents holding it and its counts in their body and title,
-- bit-packed) and right after them its positions in those documents
-- (outside/library/wordpositions.h), from which phrases are counted. Each row and each
-- piece carries in sum the checksum of what it holds (outside/library/checksum.h), checked
-- when it is read: a damaged index is said, never read as other documents. Each sum starts
-- from meta 'sum_seed' and the block's first word or the piece's number.
-- text_word: the words in byte order (a prefix is a range), cut in blocks of about a page,
-- numbered in that order and found by their first word; in words, each word with what it
-- shares with the one before, its documents and its list, or where the list lies in
-- text_posting. A rowid table: an index b-tree (WITHOUT ROWID) would copy whole blocks into
-- its interior pages.
CREATE TABLE text_word(
  block INTEGER PRIMARY KEY,
  first TEXT NOT NULL,
  words BLOB NOT NULL,
  sum   INTEGER NOT NULL);               -- of first and words
CREATE UNIQUE INDEX text_word_by_first ON text_word(first);
CREATE TABLE text_posting(               -- the longer lists end to end, cut in pieces of
  piece INTEGER PRIMARY KEY,             -- kPieceBytes bytes (the last shorter) that fill a
  data  BLOB NOT NULL,                   -- page each
  sum   INTEGER NOT NULL);               -- of data

CREATE TABLE keyword_form(               -- keywords are type-30 documents; results are their links
  norm       TEXT NOT NULL,              -- folded form, elisions cut
  keyword_id INTEGER NOT NULL REFERENCES document(id),
  match_kind INTEGER NOT NULL,           -- 1 the keyword itself, 4 a variant
  PRIMARY KEY (norm, keyword_id)) WITHOUT ROWID;
CREATE VIRTUAL TABLE keyword_fts USING fts5(norm, keyword_id UNINDEXED,
  detail = full, tokenize = "unicode61 remove_diacritics 2");   -- partial matches (kind 2)

CREATE TABLE vocabulary(                 -- approximate forms: each folded form (norm), the
  block INTEGER PRIMARY KEY,             -- spelling the texts use most, its frequency and the
  phon  TEXT NOT NULL,                   -- phonetic key of that spelling, in (key, norm) order
  forms BLOB NOT NULL);                  -- and packed in blocks of whole keys, phon the first
CREATE INDEX vocabulary_by_phon ON vocabulary(phon);  -- (outside/library/packedrows.h)
-- A search reads the one block holding the key of the word typed; the reader loads the whole
-- table once for the spellings (by norm) in memory.

CREATE TABLE root_document(kind INTEGER PRIMARY KEY, doc_id INTEGER NOT NULL);  -- 3, 28, 29, 36, 48, 52
CREATE TABLE kind_tree(kind INTEGER PRIMARY KEY, root_id INTEGER NOT NULL);     -- 3, 35

CREATE TABLE chrono_event(               -- type-29 entries (the chronology page excluded)
  doc_id INTEGER PRIMARY KEY REFERENCES document(id),
  year INTEGER NOT NULL, month INTEGER, day INTEGER, seq INTEGER NOT NULL DEFAULT 0);
CREATE INDEX chrono_by_date ON chrono_event(year, month, day, seq);
CREATE INDEX chrono_by_day  ON chrono_event(month, day, year, seq);

CREATE TABLE toponym(                    -- ToponymList
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, sort_key TEXT NOT NULL,
  doc_id INTEGER NOT NULL REFERENCES document(id), context INTEGER NOT NULL DEFAULT -1);
CREATE INDEX toponym_by_key ON toponym(sort_key, id);

CREATE TABLE la_criterion(               -- library assistant
  idx INTEGER PRIMARY KEY CHECK (idx BETWEEN 0 AND 32767), name TEXT NOT NULL UNIQUE,
  class TEXT NOT NULL CHECK (class IN ('genre','action','monde','tonalite','univers','classique','decouverte')));
CREATE TABLE la_work(doc_id INTEGER NOT NULL REFERENCES document(id),
  idx INTEGER NOT NULL REFERENCES la_criterion(idx),
  PRIMARY KEY (doc_id, idx)) WITHOUT ROWID;
CREATE INDEX la_by_criterion ON la_work(idx, doc_id);

CREATE TABLE disc(number INTEGER PRIMARY KEY CHECK (number BETWEEN 1 AND 6),
  label TEXT NOT NULL, subdir TEXT NOT NULL);

-- Ranking of the full-text search (outside/library/rank.h), written after the index; the
-- meta keys 'text_rows' and 'text_tokens' give the index's rows and their tokens,
-- 'text_blocks' the rows of text_word (numbered 0 to text_blocks - 1: one missing is
-- damage), and 'text_sum' their checksum (outside/library/rankdata.h).
CREATE TABLE rank_doc(                   -- documents chunk * 1024 .. chunk * 1024 + 1023
  chunk INTEGER PRIMARY KEY,
  data  BLOB NOT NULL,                   -- 12 bytes per id, little-endian: tokens of its row
                                         -- (title, body and group letter), title rank
                                         -- (order of sort_key, id), group letters (bit n =
                                         -- letter 'a' + n) and topics held (bit 29 + kind)
  sum   INTEGER NOT NULL);               -- of data, from the chunk's number
