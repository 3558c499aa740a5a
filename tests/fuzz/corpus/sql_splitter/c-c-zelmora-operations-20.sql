-- c; d
SELECT 2