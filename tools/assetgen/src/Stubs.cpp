#include "Jobs.h"
namespace assetgen {
void addBackgroundJobs(std::vector<Job>&) {}
void addUiJobs(std::vector<Job>&) {}
void addSceneryJobs(std::vector<Job>&) {}
void addSkeletonJobs(std::vector<Job>&) {}
void addPaperToyJobs(std::vector<Job>&) {}
void addMenuLayoutJobs(std::vector<Job>&) {}
bool writeContactSheet(const Output&) { return true; }
}
