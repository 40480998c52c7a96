#include <cstdio>

int main()
{
    std::puts("quorin-service: usage: quorin-service [--help]");
    return 0;
}
