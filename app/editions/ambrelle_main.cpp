// The Ambrelle program.
#include "core/program_entry.h"

namespace {

constexpr int kEdition = 0;

}  // namespace

int main(int argc, char** argv) { return RunProgram(kEdition, argc, argv); }
