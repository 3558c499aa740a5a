SELECT 1 -- not; here
+ 1^; SELECT 2