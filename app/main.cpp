#include <cstdio>

int main()
{
    std::puts("quorin: the app skeleton is not built yet");
    return 0;
}
