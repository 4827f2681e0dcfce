#pragma once
// From the sources to a content base: compile the topics, check the consistency rules,
// generate the media files, write talmora.db.
#include "model.h"

namespace mkbase {

// The criteria the library assistant's window asks for by name, class by class (genre,
// action, monde, tonalite, classique, decouverte): a base with criteria holds them all.
const QList<QPair<QString, QStringList>>& windowCriteria();

// Compiles every topic and adds the media items that follow them (role 1 with a text,
// role 2 with a summary). Throws Failure.
void compileModel(Model& model);

// Checks the whole model against the consistency rules of a content base. Throws the
// first Failure, naming the source file and entry.
void checkModel(const Model& model);

// Writes the media files under outDir/media/<disc folder>/ and the templates under
// outDir/templates/ (both replaced whole), then outDir/talmora.db. Throws Failure or
// host::Error. threads: those of the base writer, 0 = one per core.
void writeOutput(const Model& model, const QString& srcDir, const QString& outDir, int threads = 0);

// Reads, compiles, checks and writes: the whole build of a base from its sources.
void buildFromSources(const QString& srcDir, const QString& outDir, int threads = 0);

} // namespace mkbase
