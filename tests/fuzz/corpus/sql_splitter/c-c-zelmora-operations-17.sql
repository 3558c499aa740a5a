
^
  SELECT 1;