-- Egyéb költségek, all time: the vehicle's egyeb costs within the period of the run.
-- NOT INDEXED: one pass over the table reads each page once, where the jarmu index
-- would fetch the rows one by one all over the file.
SELECT 4 AS tipus, jarmu.jarmu AS jarmu, 6 AS blokk, 'Egyéb költségek' AS cim,
       COALESCE(k.ar, 0) AS ar
FROM jarmu
LEFT JOIN (SELECT jarmu, SUM(ar) AS ar
           FROM egyeb NOT INDEXED
           WHERE datum BETWEEN :d1 AND :d2
           GROUP BY jarmu) AS k ON k.jarmu = jarmu.jarmu;
