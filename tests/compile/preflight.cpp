// What the target's standard library must give for the other sources to mean
// anything.
#include <iterator>
#include <string>
#include <type_traits>

int main() {
    return static_cast<int>(std::string("x").size());
}
