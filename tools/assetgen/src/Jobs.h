/** @file Jobs.h The list of independent drawing jobs each part of the generator contributes. */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/src/Output.h"

namespace assetgen {

/// One unit of work: draws and writes some files; false when a file could not be written.
struct Job {
    std::string name;
    std::function<bool(const Output&)> run;
};

void addPictureJobs(std::vector<Job>& jobs);
void addBackgroundJobs(std::vector<Job>& jobs);
void addUprightBackgroundJobs(std::vector<Job>& jobs);  ///< called by addBackgroundJobs
void addUiJobs(std::vector<Job>& jobs);
void addSceneryJobs(std::vector<Job>& jobs);
void addSkeletonJobs(std::vector<Job>& jobs);
void addPaperToyJobs(std::vector<Job>& jobs);
void addMenuLayoutJobs(std::vector<Job>& jobs);
void addPuzzleSizeJobs(std::vector<Job>& jobs);
void addFamilyJobs(std::vector<Job>& jobs);

/// Draws contact-sheet.png from every PNG and JPEG already in the assets folder.
bool writeContactSheet(const Output& out);

}  // namespace assetgen
