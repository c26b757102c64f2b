// Does nothing and exits with 0, main's implicit result.
int main(){}
