SELECT 1 # x; y
+ 1; SELECT ^2