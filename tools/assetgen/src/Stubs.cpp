/*
 * Gives four job adders empty bodies, so they queue nothing.
 */
#include "Jobs.h"
namespace assetgen {
void addSceneryJobs(std::vector<Job>&) {}
void addSkeletonJobs(std::vector<Job>&) {}
void addPaperToyJobs(std::vector<Job>&) {}
void addMenuLayoutJobs(std::vector<Job>&) {}
}
