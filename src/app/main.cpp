/*
 * Prints the program's name and exits with status 0.
 */
#include <cstdio>
int main() { std::puts("townspot"); return 0; }
