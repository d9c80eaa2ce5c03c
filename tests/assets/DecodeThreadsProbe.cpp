// Prints how many decoding workers a load in this process would start. The tests run it confined
// (taskset, a cgroup's quota) and read what it counted.
#include <iostream>

#include "assets/internal/OrderedPipeline.hpp"

int main() {
    std::cout << DecodeThreads() << '\n';
}
