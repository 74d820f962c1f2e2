#include <cstdio>

int main() {
    std::puts("mirune " MIRUNE_VERSION);
    return 0;
}
