#include <iostream>

int main()
{
    std::cout << "Kriechrennen" << std::endl;
    return 0;
}
