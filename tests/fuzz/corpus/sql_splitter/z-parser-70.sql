SELECT 1 -- not; here
; # nor; here
SELECT 2