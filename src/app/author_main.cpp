#include <cstdio>
int main() { std::puts("townspot-author"); return 0; }
